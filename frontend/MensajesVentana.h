#pragma once
// The window procedure's second half: which slot of the current receiver each window message
// calls. It lives beside the receiver so that tests (and any window) feed it the same messages the
// platform layer makes; the window keeps the messages that change the window itself (size, close, capture, paint).
#include "platform/Window.h"

class CReceptorEventos;

// Hands the message to the receiver's slot for it; messages without a slot are dropped. The
// receiver is read again after activation, since activating may detach it.
void EnviarMensajeReceptor(CReceptorEventos* const& receptor, const plat::Message& mensaje);
