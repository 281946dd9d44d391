#include "video/LectorDShow.h"

#include <algorithm>
#include <limits>
#include <new>

int64_t CLectorDShow::Read(void* buffer, size_t size) {
    uint32_t pedidos = static_cast<uint32_t>(
        std::min<size_t>(size, std::numeric_limits<uint32_t>::max()));
    uint32_t leidos = 0;
    // The seek and the read belong together: another reader of the stream must not come between.
    stream->Lock();
    bool situado = stream->SetPointer(static_cast<int64_t>(posicion)) == 0;
    if (situado) {
        stream->Read(buffer, pedidos, true, &leidos);
    }
    stream->Unlock();
    // A file object that claims more than was asked is not believed.
    if (!situado || leidos > pedidos) {
        return -1;
    }
    posicion += leidos;
    return leidos;
}

bool CLectorDShow::Seek(uint64_t position) {
    if (position > static_cast<uint64_t>(std::max<int64_t>(Size(), 0))) {
        return false;
    }
    posicion = position;
    return true;
}

int64_t CLectorDShow::Size() {
    return stream->Size();
}

TError CrearLectorDShow(TLectorGrafo* registro, const char* nombre, ICreadorFicheroDShow* creador) {
    registro->stream = new (std::nothrow) CStreamLector();
    if (registro->stream == nullptr || registro->stream->Abrir(nombre, creador) != 0) {
        return 1;
    }
    registro->lector = new (std::nothrow) CLectorDShow(registro->stream);
    if (registro->lector == nullptr) {
        return 1;
    }
    registro->creado = true;
    return 0;
}

void LiberarLectorDShow(TLectorGrafo* registro) {
    // A stream left by a failed creation goes too, so its file object is given back.
    delete registro->lector;
    delete registro->stream;
    registro->lector = nullptr;
    registro->stream = nullptr;
    registro->creado = false;
}
