#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Property lists over libplist. Values map to QVariant: dictionary <-> QVariantMap, array <-> QVariantList
// (or QStringList), string <-> QString, integer <-> qint64 (any integer type on writing, within the signed
// 64-bit range), real <-> double (or float), boolean <-> bool, data <-> QByteArray, date <-> QDateTime (UTC;
// XML keeps whole seconds of the years 1 to 9999, binary milliseconds of any year). Other types cannot be
// written. Numbers never pass through the C locale, so a decimal-comma user locale changes nothing.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Reads XML or binary; empty when the file is missing, unreadable or not a property list, and when
    // it nests or (through shared references) expands beyond what is safe to build.
    static std::optional<QVariant> read(const QString& path, QString* error = nullptr);
    static std::optional<QVariant> fromData(const QByteArray& data, QString* error = nullptr);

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
        void integer(qint64 value);
        void real(double value);
        void data(const QByteArray& bytes);
        void date(const QDateTime& value);

        QByteArray m_out;
        std::vector<Container> m_open;
        bool m_failed = false;
        QString m_error;
    };
};
