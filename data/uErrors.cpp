/*
 * Keeps an error's message twice: as UTF-8 text for what(), and as the unchanged QString that
 * Message() returns.
 */
#include "uErrors.h"

EDrawscopeError::EDrawscopeError(const QString& AMessage)
    : std::runtime_error(AMessage.toStdString()), FMessage(AMessage)
{}
