#!/bin/sh
	echo "ääni"

f=1
