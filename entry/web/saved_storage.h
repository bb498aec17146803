// saved_storage.h -- the page's storage behind the program's saved files.
#pragma once

// Makes the save folder in the page's file system, fills it from the page's storage (the browser's
// localStorage, one entry a file, kept apart for each page by its path), and keeps the storage in
// step with every file written from then on.
void StartSavedStorage();
