#pragma once

#include <QString>
#include <QStringList>

// The mask box of the file tools and the rules that choose the files of a run.

// The mask box's list, in order.
const QStringList& KansixMaskList();

// Whether a file of the list takes part in a run: with an empty mask the
// files selected in the list; with "*.*" every file; with any other mask the
// files whose "." + second "."-separated name field occurs in the mask text
// (so "x.b" and a name without a point match "*.bat;*.cmd"). The subfolder
// walk passes selected = false: there the selection plays no part.
bool FileSelected(const QString& name, const QString& mask, bool selected);

// The file list's name filters for a mask text: its ";"-separated patterns,
// "*.*" standing for every name. An empty mask shows every file.
QStringList MaskNameFilters(const QString& mask);

// The names the file list shows for the folder under that mask: regular
// files (and links to them), no hidden files, in case-blind name order.
QStringList ListedFiles(const QString& folder, const QString& mask);
