#include "providers/auth_provider.h"

AuthProvider::AuthProvider(QObject* parent) : QObject(parent) {}

AuthProvider::~AuthProvider() = default;
