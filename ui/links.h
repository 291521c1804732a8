#pragma once

#include <QString>
#include <QUrl>

// The two pages the program's links open. Their addresses are build
// settings (AMPSUPPLY_HOME_URL, AMPSUPPLY_ARTICLE_URL); left empty, they are
// the pages that ship with the program, found beside it at run time in
// share/ampsupply/pages (the build tree is laid out like an installation).

// The makers' home page, opened by the main window's web link.
QUrl HomePageAddress();

// The article that describes the method, opened from the help window.
QUrl ArticleAddress();

// The address as the user reads it on a link: the web address, or the path
// of the shipped page.
QString AddressCaption(const QUrl& address);

// Opens the address with the user's browser. Whether that worked is not
// examined: a page that cannot be opened is not reported.
void OpenAddress(const QUrl& address);
