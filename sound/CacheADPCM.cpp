/*
 * Decodes IMA ADPCM sounds to PCM on first request and keeps the results, so that later requests
 * skip the decoding. GetDescomprData drives the flow: a hit moves the record to the recent end of
 * orden, while a miss goes through Decodificar, makes room with ComprobarLimiteMemoria and stores
 * the new record. A cached record sits in two structures at once, orden for its age and nombres
 * for lookup, and the two must change together under cerrojo. Init has to succeed first, and
 * GetDescomprData takes no lock itself, so its caller brackets it with Lock and Unlock.
 */
#include "sound/CacheADPCM.h"

#include <cstring>
#include <new>

#include "base/GestorMemoria.h"
#include "base/Wav.h"
#include "platform/Threads.h"
#include "sound/IMAADPCMDecoder.h"

namespace {

constexpr int kCubetasNombres = 100;

bool NombreAdmitido(const char* nombre) {
    // At most 255 characters pass, which leaves room for the terminator when NuevoSample copies
    // the name with strcpy.
    return nombre != nullptr && std::strlen(nombre) < size_t(kTamNombreSonido);
}

// A record holding its own copy of the samples; null when out of memory.
TSampleADPCMCacheado* NuevoSample(const char* nombre, const int16_t* pcm, uint32_t bytes,
                                  uint32_t frecuencia, bool estereo) {
    auto* sample = new (std::nothrow) TSampleADPCMCacheado();
    auto* copia = static_cast<int16_t*>(Reservar(bytes));
    if (sample == nullptr || copia == nullptr) {
        delete sample;
        Liberar(copia);
        return nullptr;
    }
    std::memcpy(copia, pcm, bytes);
    sample->muestras = copia;
    sample->bytes = bytes;
    std::strcpy(sample->nombre, nombre);
    sample->frecuencia = frecuencia;
    sample->canales = estereo ? 2 : 1;
    return sample;
}

void LiberarSample(TSampleADPCMCacheado* sample) {
    Liberar(sample->muestras);
    delete sample;
}

}  // namespace

CCacheADPCM::~CCacheADPCM() {
    End();
}

TError CCacheADPCM::Init(CSoundDevice* dispositivoSonido) {
    End();
    orden = new (std::nothrow) CLista<TSampleADPCMCacheado*>();
    nombres = new (std::nothrow) CTablaHash<TSampleADPCMCacheado*>();
    cerrojo = new (std::nothrow) plat::CriticalSection();
    // Set before the check because End returns at once while iniciado is false and would leave
    // behind whatever had been allocated.
    iniciado = true;
    if (orden == nullptr || nombres == nullptr || cerrojo == nullptr ||
        nombres->Init(kCubetasNombres) != 0) {
        End();
        return 1;
    }
    dispositivo = dispositivoSonido;
    limite = kLimiteBytes;
    return 0;
}

void CCacheADPCM::End() {
    if (!iniciado) {
        return;
    }
    if (orden != nullptr && nombres != nullptr) {
        // Comes before the deletes, since it takes the lock and walks both containers. iniciado
        // must still be true here, or Vaciar would return without freeing the samples.
        Vaciar();
    }
    delete cerrojo;
    cerrojo = nullptr;
    delete nombres;
    nombres = nullptr;
    delete orden;
    orden = nullptr;
    dispositivo = nullptr;
    iniciado = false;
}

void CCacheADPCM::Lock() {
    EnterCritSecAccesoLista();
}

void CCacheADPCM::Unlock() {
    ExitCritSecAccesoLista();
}

void CCacheADPCM::EnterCritSecAccesoLista() {
    // cerrojo is null when Init could not allocate it and End still empties the containers.
    if (cerrojo != nullptr) {
        cerrojo->Enter();
    }
}

void CCacheADPCM::ExitCritSecAccesoLista() {
    if (cerrojo != nullptr) {
        cerrojo->Leave();
    }
}

TError CCacheADPCM::GetDescomprData(const char* nombre, TSampleADPCMCacheado** sample) {
    *sample = nullptr;
    if (!iniciado || !NombreAdmitido(nombre)) {
        return 1;
    }
    if (TSampleADPCMCacheado* cacheado = nombres->BuscarElemento(nombre)) {
        // Removing and appending again makes the record the most recent. If the append fails, the
        // record is left in nombres alone, where eviction could not reach it, so it is dropped
        // from there and freed.
        orden->QuitarNodo(orden->Buscar(cacheado));
        if (orden->Anyadir(cacheado) == nullptr) {
            nombres->Quitar(nombre);
            LiberarSample(cacheado);
            return 1;
        }
        *sample = cacheado;
        return 0;
    }
    TSampleADPCMCacheado* nuevo = Decodificar(nombre);
    if (nuevo == nullptr) {
        return 1;
    }
    // Room is made before the new record joins orden, so the eviction loop cannot free the sample
    // about to be returned.
    ComprobarLimiteMemoria(nuevo->bytes);
    CLista<TSampleADPCMCacheado*>::TNodo* nodo = orden->Anyadir(nuevo);
    if (nodo == nullptr || nombres->Insertar(nuevo->nombre, nuevo) != 0) {
        orden->QuitarNodo(nodo);
        LiberarSample(nuevo);
        return 1;
    }
    *sample = nuevo;
    return 0;
}

TSampleADPCMCacheado* CCacheADPCM::Decodificar(const char* nombre) {
    int64_t posicion = 0;
    int32_t bytesDatos = 0;
    int32_t bytesAnunciados = 0;
    int32_t tamBloque = 0;
    int32_t frecuencia = 0;
    bool estereo = false;
    if (LeerFormatoADPCM(nombre, posicion, bytesDatos, bytesAnunciados, tamBloque, frecuencia,
                         estereo) != 0 ||
        bytesDatos <= 0) {
        return nullptr;
    }
    auto* datos = static_cast<uint8_t*>(Reservar(size_t(bytesDatos)));
    TSampleADPCMCacheado* sample = nullptr;
    if (datos != nullptr && LeerDatosADPCM(nombre, datos) == 0) {
        CIMAADPCMDecoder decodificador;
        uint32_t bytes = 0;
        const int16_t* pcm = nullptr;
        // The division leaves out a partial last block: 5,000 bytes in blocks of 2,048 give 2
        // blocks, and the last 904 bytes are not decoded.
        if (decodificador.Init(datos, uint32_t(bytesDatos / tamBloque), uint32_t(tamBloque),
                               estereo) == 0) {
            pcm = decodificador.Descomprimir(bytes);
        }
        // The PCM is copied while decodificador is still in scope; a decode of zero bytes makes no
        // record.
        sample = bytes > 0 ? NuevoSample(nombre, pcm, bytes, uint32_t(frecuencia), estereo)
                           : nullptr;
    }
    Liberar(datos);
    return sample;
}

void CCacheADPCM::ComprobarLimiteMemoria(uint32_t nuevos) {
    // With 3,000,000 and 600,000 bytes cached, a new 500,000 would make 4,100,000, above the limit
    // of 4,000,000. The older 3,000,000 goes and the total becomes 1,100,000, so the loop stops. A
    // sample larger than the limit empties the cache and is still stored afterwards.
    while (orden->DarCabeza() != nullptr && uint64_t(BytesCacheados()) + nuevos > limite) {
        Quitar(orden->DarCabeza());
    }
}

void CCacheADPCM::Quitar(CLista<TSampleADPCMCacheado*>::TNodo* nodo) {
    TSampleADPCMCacheado* sample = nodo->elemento;
    // The lookup key is read from the record itself, so the record is freed last.
    nombres->Quitar(sample->nombre);
    orden->QuitarNodo(nodo);
    LiberarSample(sample);
}

uint32_t CCacheADPCM::BytesCacheados() const {
    uint64_t total = 0;
    for (auto* nodo = orden->DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        total += nodo->elemento->bytes;
    }
    // The sum is kept in 64 bits and capped, so a huge total cannot wrap round and look small.
    return total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
}

bool CCacheADPCM::EstaCacheado(const char* nombre) {
    if (!iniciado || nombre == nullptr) {
        return false;
    }
    EnterCritSecAccesoLista();
    // The lookup leaves orden alone, so asking about a sample does not delay its eviction.
    const bool cacheado = nombres->BuscarElemento(nombre) != nullptr;
    ExitCritSecAccesoLista();
    return cacheado;
}

void CCacheADPCM::QuitarDeCache(const char* nombre) {
    if (!iniciado || nombre == nullptr) {
        return;
    }
    EnterCritSecAccesoLista();
    if (TSampleADPCMCacheado* sample = nombres->BuscarElemento(nombre)) {
        Quitar(orden->Buscar(sample));
    }
    ExitCritSecAccesoLista();
}

void CCacheADPCM::Vaciar() {
    if (!iniciado) {
        return;
    }
    EnterCritSecAccesoLista();
    while (orden->DarCabeza() != nullptr) {
        Quitar(orden->DarCabeza());
    }
    ExitCritSecAccesoLista();
}

void CCacheADPCM::DarEstadistica(TEstadisticaCacheADPCM* estadistica) {
    *estadistica = TEstadisticaCacheADPCM{};
    if (!iniciado) {
        return;
    }
    EnterCritSecAccesoLista();
    estadistica->muestras = uint32_t(orden->DarNumElementos());
    estadistica->bytes = BytesCacheados();
    ExitCritSecAccesoLista();
}
