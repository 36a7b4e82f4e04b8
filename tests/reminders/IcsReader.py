#!/usr/bin/env python3
"""Reads an iCalendar file with python3-icalendar and prints one line per
event: UID, start in the local time zone, summary, whether it has an alarm,
and whether it lasts the whole day, separated by tabs."""

import datetime
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
if calendar.name != "VCALENDAR" or str(calendar.get("version")) != "2.0" or not calendar.get("prodid"):
    sys.exit("not an iCalendar 2.0 calendar")
for event in calendar.walk("VEVENT"):
    for required in ("uid", "dtstamp", "dtstart"):
        if required not in event:
            sys.exit(f"a VEVENT without {required.upper()}")
    start = event.decoded("dtstart")
    if isinstance(start, datetime.datetime):
        if start.tzinfo is None:
            sys.exit("a start time without a zone")
        when, span = start.astimezone().strftime("%Y-%m-%d %H:%M"), "timed"
    else:
        when, span = start.strftime("%Y-%m-%d"), "all-day"
    alarms = event.walk("VALARM")
    for alarm in alarms:
        if str(alarm.get("action")) != "DISPLAY" or "trigger" not in alarm or "description" not in alarm:
            sys.exit("an alarm without its action, trigger or description")
    print("\t".join([str(event.get("uid")), when, str(event.get("summary")),
                     "alarm" if alarms else "noalarm", span]))
