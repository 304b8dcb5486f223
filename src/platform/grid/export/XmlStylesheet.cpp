#include "XmlStylesheet.h"

namespace tabulex {

namespace {

constexpr char kMark[] = "<!-- Tabulex: hoja de estilo de las tablas guardadas como XML -->";

}  // namespace

QByteArray xmlStylesheetText() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!-- Tabulex: hoja de estilo de las tablas guardadas como XML -->\r\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
      "<xsl:output method=\"html\" encoding=\"UTF-8\" indent=\"no\"\r\n"
      "  doctype-public=\"-//W3C//DTD HTML 4.0 Transitional//EN\"/>\r\n"
      "<xsl:template match=\"/CACHE\">\r\n"
      "<html>\r\n"
      "<head>\r\n"
      "<title><xsl:value-of select=\"TITLE\"/></title>\r\n"
      "<style type=\"text/css\">\r\n"
      "table { border-collapse: collapse; font-family: Tahoma, Arial, sans-serif; font-size: 8pt; }\r\n"
      "td { border: 1px solid #A0A0A0; padding: 1px 3px; vertical-align: top; white-space: pre-wrap; }\r\n"
      "<xsl:for-each select=\"STYLES/STYLE\">\r\n"
      ".s<xsl:value-of select=\"@Id\"/> { font-weight: <xsl:value-of select=\"@FontWeight\"/>;"
      " background-color: <xsl:value-of select=\"@BackColor\"/>;"
      " text-align: <xsl:value-of select=\"@TextAlign\"/>; }\r\n"
      "</xsl:for-each>\r\n"
      "</style>\r\n"
      "</head>\r\n"
      "<body>\r\n"
      "<table>\r\n"
      "<xsl:for-each select=\"LINES/LINE\">\r\n"
      "<tr>\r\n"
      "<xsl:for-each select=\"CELL\">\r\n"
      "<td class=\"s{@StyleId}\">\r\n"
      "<xsl:if test=\"@Width\"><xsl:attribute name=\"width\"><xsl:value-of select=\"@Width\"/></xsl:attribute></xsl:if>\r\n"
      "<xsl:if test=\"@ColSpan\"><xsl:attribute name=\"colspan\"><xsl:value-of select=\"@ColSpan\"/></xsl:attribute></xsl:if>\r\n"
      "<xsl:value-of select=\".\"/>\r\n"
      "</td>\r\n"
      "</xsl:for-each>\r\n"
      "</tr>\r\n"
      "</xsl:for-each>\r\n"
      "</table>\r\n"
      "</body>\r\n"
      "</html>\r\n"
      "</xsl:template>\r\n"
      "</xsl:stylesheet>\r\n");
}

bool isTabulexStylesheet(const QByteArray& content) {
  // Byte for byte one that we write, or that an earlier version wrote (the
  // same text without the mark): one changed by hand is someone's work.
  const QByteArray current = xmlStylesheetText();
  if (content == current) return true;
  QByteArray unmarked = current;
  unmarked.replace(QByteArray(kMark) + "\r\n", QByteArray());
  return content == unmarked;
}

}  // namespace tabulex
