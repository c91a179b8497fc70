#pragma once

// Qt's own texts in Japanese: the file and folder pickers, the print and page
// set-up dialogs and the standard buttons speak the language of the windows
// around them whatever the user's locale.
namespace ui {

// Loads Qt's Japanese translations (qtbase and the modules beside it) into
// the running application, which owns them. Call once, after the application
// object exists and before the first window. False when they are not
// installed; Qt's texts then stay in English and nothing else changes.
bool installQtTranslations();

} // namespace ui
