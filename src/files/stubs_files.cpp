// Placeholders until the real operations land; each is removed as it is written.
#include "files/catalogue.h"
#include "files/file_selector.h"
#include "files/listing.h"
#include "files/settings_panel.h"

namespace zq {
Catalogue FileCatalogue;
void ScanCatalogue() {}
int FileSelector() { return 0; }
void DrawCatalogueRow(int, int, int) {}
void DrawCatalogueRows(int) {}
void PrintListing(const char*, const char*) {}
uint8_t InitPrinter() { return 0; }
int SendToPrinter(const char*) { return 0; }
int SendLineEnd() { return 0; }
void SettingsPanel() {}
void DrawSetting(int, int) {}
void ChangeSetting(int, int) {}
}  // namespace zq
