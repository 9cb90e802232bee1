// Conversions between Qt's JSON values and the core's ordered JSON, so that
// the store keeps its key order and writes the project's one JSON format.
#pragma once

#include <QJsonValue>

#include "core/util/json_io.h"

namespace moxal {

// Whole numbers stay integers (260 is written as 260, not 260.0).
Json to_json(const QJsonValue& value);
QJsonValue to_qjson(const Json& value);

}  // namespace moxal
