/*
 * A QObject subclass whose Q_OBJECT stands in a header, not a source.
 */
#pragma once
class Talking : public QObject {
    Q_OBJECT
};
