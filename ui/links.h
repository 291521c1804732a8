#pragma once

#include <QString>
#include <QUrl>

// The two pages the program's links open. Their addresses are build
// settings (AMPSUPPLY_HOME_URL, AMPSUPPLY_ARTICLE_URL); a configured web
// address is opened as it is. Left empty, they are the pages that ship with
// the program: compiled into it and written out to the user's cache folder
// before they are opened, so that they open wherever the program was
// installed or started from, and the address stays the same.

// The makers' home page, opened by the main window's web link.
QUrl HomePageAddress();

// The article that describes the method, opened from the help window.
QUrl ArticleAddress();

// A page's address: the configured web address, or else the shipped page
// of that name in the pages folder.
QUrl PageAddress(const QString& configured, const QString& page, const QString& pagesFolder);

// Where the shipped pages are written out: "ampsupply/pages" in the user's
// cache folder ($XDG_CACHE_HOME, by default ~/.cache).
QString ShippedPagesFolder();

// Writes every shipped page, its stylesheet and pictures into the folder,
// replacing a file whose content differs; false when one could not be written.
bool WriteOutShippedPages(const QString& pagesFolder);

// The address as the user reads it on a link: the web address, or the path
// of the shipped page.
QString AddressCaption(const QUrl& address);

// Opens the address with the user's browser, the shipped pages written out
// first. Whether that worked is not examined: a page that cannot be opened
// is not reported.
void OpenAddress(const QUrl& address);
