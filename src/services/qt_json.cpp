/*
 * Converts JSON trees in both directions by switching on the value's type and recursing into
 * arrays and objects. Kinds without a counterpart become null, so neither direction reports an
 * error for them. Numbers need the most care, since Qt presents them as doubles while the core
 * separates integers from fractions.
 */
#include "services/qt_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace moxal {

namespace {

// 260.0 becomes the integer 260, while 0.5 stays a double. Whole values beyond the limit, such as
// 1e300, also stay doubles: converting one outside the 64-bit range to an integer would be
// undefined.
Json number_to_json(const QJsonValue& value) {
    double number = value.toDouble();
    constexpr double kLimit = 9007199254740992.0;  // 2^53: exact in a double
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= kLimit) {
        return static_cast<std::int64_t>(number);
    }
    return number;
}

}  // namespace

Json to_json(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool();
        case QJsonValue::Double:
            return number_to_json(value);
        case QJsonValue::String:
            return value.toString().toStdString();
        case QJsonValue::Array: {
            Json list = Json::array();
            for (const auto& item : value.toArray()) {
                // Iteration can yield a reference proxy, so the item is first turned into a real
                // QJsonValue for the recursive call.
                list.push_back(to_json(QJsonValue(item)));
            }
            return list;
        }
        case QJsonValue::Object: {
            Json object = Json::object();
            // One named copy supplies both iterators; separate toObject() calls would give
            // iterators of different temporaries. Qt iterates its keys in sorted order, so that is
            // the order in which they are inserted.
            const QJsonObject source = value.toObject();
            for (auto it = source.begin(); it != source.end(); ++it) {
                object[it.key().toStdString()] = to_json(it.value());
            }
            return object;
        }
        // Null and undefined both end here.
        default:
            return nullptr;
    }
}

QJsonValue to_qjson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            return value.get<bool>();
        case Json::value_t::number_integer:
            return static_cast<qint64>(value.get<std::int64_t>());
        // QJsonValue has no unsigned form, so the value passes through a double and is rounded
        // above 2^53 where needed. Smaller ones survive a round trip: 260 becomes 260.0 here and
        // `to_json` makes it an integer again.
        case Json::value_t::number_unsigned:
            return static_cast<double>(value.get<std::uint64_t>());
        case Json::value_t::number_float:
            return value.get<double>();
        case Json::value_t::string:
            return QString::fromStdString(value.get<std::string>());
        case Json::value_t::array: {
            QJsonArray list;
            for (const Json& item : value) {
                list.append(to_qjson(item));
            }
            return list;
        }
        case Json::value_t::object: {
            QJsonObject object;
            for (const auto& [key, item] : value.items()) {
                object.insert(QString::fromStdString(key), to_qjson(item));
            }
            return object;
        }
        default:
            return QJsonValue(QJsonValue::Null);
    }
}

}  // namespace moxal
