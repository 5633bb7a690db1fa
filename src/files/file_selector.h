// The F7 panel: choose, begin, delete and print memory files.
#pragma once

namespace zq {

int FileSelector();
void DrawCatalogueRow(int row, int index, int style);
void DrawCatalogueRows(int first);

}  // namespace zq
