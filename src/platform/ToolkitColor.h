#pragma once

#include <QString>

#include <optional>

// Colour names of the settings files ("clBtnFace", "clBlack", "$00BBGGRR",
// a decimal number) are stored unchanged and mapped to RGB here.
// Returns 0xRRGGBB, or nothing for an unknown name.
std::optional<unsigned> ToolkitColorRgb(const QString& name);
