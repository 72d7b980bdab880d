"""The school-support masters of BaseXML.xml: the kinds of opinion sentences and their boilerplate, the items of
特別活動, 行動 and その他の活動, the foreign-language viewpoints and the integrated study's themes, viewpoints and
sentences."""
