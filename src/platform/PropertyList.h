#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Property lists, both forms read by our own readers (XmlPlistReader, BinaryPlistReader), the XML form written
// by our own writer and the binary form through libplist. Values map to QVariant: dictionary <-> QVariantMap,
// array <-> QVariantList (or QStringList), string <-> QString, integer <-> qint64 (quint64 beyond the signed
// 64-bit range; any integer type on writing), real <-> double (or float), boolean <-> bool, data <->
// QByteArray, date <-> QDateTime (UTC; XML keeps whole seconds of the years 1 to 9999, binary milliseconds of
// any year). Other types cannot be written. Numbers never pass through the C locale, so a decimal-comma user
// locale changes nothing.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // What a list may ask of its reader. A file holds a list of some kind, and the kind says how much it can
    // hold: a list beyond a bound is refused as soon as it passes it (a file larger than maxBytes unread), so
    // a small file never costs more work or memory than its kind allows. The defaults are what any list the
    // program reads may be.
    struct Bounds {
        qint64 maxBytes = std::numeric_limits<quint32>::max();
        // Values, dictionary keys counted among them, once shared references of a binary list are copied out.
        qint64 maxValues = qint64(1) << 22;
        // Containers within containers; deep enough for any list the program writes, shallow enough that
        // libplist's recursive reader and destructor stay far from the end of a small worker-thread stack.
        int maxDepth = 512;
        // A string or key longer than this, in UTF-16 units, is read cut to it (and counted in the report):
        // only what is kept is decoded.
        qsizetype maxTextLength = std::numeric_limits<qsizetype>::max();
    };
    struct Report {
        QString error;              // why the list was refused
        bool beyondBounds = false;  // refused for passing a bound, not for damage
        qint64 textsCut = 0;        // texts read cut to maxTextLength
    };

    // Reads XML or binary; empty when the file is missing, unreadable or not a property list, and when
    // it passes a bound.
    static std::optional<QVariant> read(const QString& path, QString* error = nullptr);
    static std::optional<QVariant> fromData(const QByteArray& data, QString* error = nullptr);
    static std::optional<QVariant> read(const QString& path, const Bounds& bounds, Report* report);
    static std::optional<QVariant> fromData(const QByteArray& data, const Bounds& bounds, Report* report);

    // Empty when the value holds something without a property list form.
    static QByteArray toData(const QVariant& value, Format format = Format::Xml);
    // Writes atomically: a failed write leaves any earlier file whole and answers false.
    static bool write(const QString& path, const QVariant& value, Format format = Format::Xml);

    // The XML form a piece at a time, for a list too large to be built as one value first: begin a
    // container, give its keys and values (a dictionary's keys in the order toData() sorts them, QString's),
    // end it. The same values give the same bytes as toData().
    class XmlWriter {
    public:
        XmlWriter();

        void beginDict();
        void beginArray();
        void end();
        void key(const QString& name);
        // Any value toData() takes, containers included.
        void value(const QVariant& value);

        // The bytes written so far, handed over (to a file, while a long list goes on); the writer goes on
        // after them.
        QByteArray take() { return std::exchange(m_out, {}); }
        qsizetype pendingSize() const { return m_out.size(); }
        // The document, or what take() left of it; empty when a value had no XML form or a container was left
        // open (`error` says which), and then whatever was taken must be thrown away.
        QByteArray finish(QString* error = nullptr);

    private:
        struct Container {
            const char* tag;
            bool empty;
        };

        void open(const char* tag);
        // Completes the open tag of the container a child goes into.
        void child();
        int depth() const { return int(m_open.size()); }
        QByteArray& indent(int depth);
        void text(const QString& value);
        template <typename Unit>
        void escape(std::basic_string_view<Unit> units);
        template <typename Integer>
        void integer(Integer value);
        void real(double value);
        void data(const QByteArray& bytes);
        void date(const QDateTime& value);

        QByteArray m_out;
        std::vector<Container> m_open;
        bool m_failed = false;
        QString m_error;
    };
};
