#pragma once

// Qt's own texts in Japanese: the file and folder pickers, the print and page
// set-up dialogs and the standard buttons speak the language of the windows
// around them whatever the user's locale.
namespace ui {

// Qt's file dialog writes its dates in the system locale, which Qt reads from
// the environment once: called before the application object exists, this
// makes them come out the Japanese way too, whatever the desktop's locale.
void useJapaneseSystemDates();

// Makes Japanese the application's default locale and loads Qt's Japanese
// translations (qtbase and the modules beside it) into the running
// application, which owns them. Call once, after the application object
// exists and before the first window. False when the translations are not
// installed; Qt's texts then stay in English, while dates are still written
// the Japanese way.
bool installQtTranslations();

} // namespace ui
