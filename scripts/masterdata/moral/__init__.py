"""The moral-education masters of BaseXML.xml: content items, textbook materials per publisher and grade, the
portfolio's templates and lesson sentences, the questionnaire's points and the wording of its results."""

from .items import ITEMS, SINGLE_VALUE_ITEM, band_index, items_of  # noqa: F401
from .lessons import lessons_of  # noqa: F401
from .questionnaire import WORDING, points_of  # noqa: F401
