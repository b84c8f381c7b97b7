#pragma once

namespace printing {
// Registers the print-option, margin, printer and seal windows by name, so
// the document windows can open them (and enable the buttons that do).
void RegisterPrintingWindows();
}
