<?xml version="1.0" encoding="UTF-8"?>
<!-- The details window's page of an aircraft record when no stylesheet of
     its own lies beside it: one table per part of the record, one row per
     value. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/">
    <html>
      <body>
        <xsl:for-each select="*/*[*]">
          <h4><xsl:value-of select="local-name()"/></h4>
          <table border="1" cellspacing="0" cellpadding="2">
            <xsl:for-each select=".//*[not(*)]">
              <tr>
                <td><xsl:value-of select="local-name()"/></td>
                <td><xsl:value-of select="."/></td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
