/*
 * Keeps samples in a list and a name table and fills them from two sides: GetSoundBuffer loads on
 * the caller's thread, while ThreadCarga works through queued names. Both end in
 * InternalGetSoundBuffer, which makes the device buffer, fills it and enters the name. One lock
 * guards list, table and queue, LoadData admits one load at a time, and EsperaThread holds the
 * loader thread back between names while a caller is served. Where locks nest, the order is
 * EsperaThread, LoadData, list. Init must come first, and End stops the thread before it frees
 * anything.
 */
#include "sound/GestorSonidos.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "base/Wav.h"
#include "sound/CargadorDatosSonidos.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundDevice.h"

namespace {

constexpr int kCubetasNombres = 100;
// The background loader reads this much at a time and then lets an on-demand load in.
constexpr uint32_t kBytesPorTrozo = 16000;
// In milliseconds. With one pause after each 16000-byte piece, a background read runs at no more
// than about 320 KB per second.
constexpr uint32_t kPausaCarga = 50;

// Strictly shorter than the limit, so the terminator also fits in the fixed-size copies that
// strcpy makes in Entrar and LoadDinSoundBuffer.
bool NombreAdmitido(const char* nombre) {
    return nombre != nullptr && std::strlen(nombre) < size_t(kTamNombreSonido);
}

}  // namespace

CGestorSonidos::~CGestorSonidos() {
    End();
}

TError CGestorSonidos::Init(CCargadorDatosSonidos* cargadorSonidos,
                            CSoundDevice* dispositivoSonido) {
    End();
    if (nombres.Init(kCubetasNombres) != 0) {
        return 1;
    }
    cargador = cargadorSonidos;
    dispositivo = dispositivoSonido;
    thread = nullptr;
    parar = false;
    iniciado = true;
    return 0;
}

void CGestorSonidos::End() {
    if (!iniciado) {
        return;
    }
    // The thread goes first because it uses the queue, the table and the device. Names it had not
    // reached are freed below without being loaded.
    EndThread();
    while (muestras.DarCabeza() != nullptr) {
        Olvidar(muestras.DarCabeza());
    }
    for (auto* nodo = cola.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        Liberar(nodo->elemento);
    }
    cola.Vaciar();
    nombres.Liberar();
    iniciado = false;
}

// ---- Lookups ----

CGestorSonidos::TSample* CGestorSonidos::Buscar(const char* nombre) {
    return nombres.BuscarElemento(nombre);
}

// The sample is deleted last, since its own name is the key used to take it out of the table.
// Callers hold the list lock, except End, which runs after the thread has stopped.
void CGestorSonidos::Olvidar(CLista<TSample*>::TNodo* nodo) {
    TSample* sample = nodo->elemento;
    if (sample->buffer != nullptr) {
        dispositivo->DestroySoundBuffer(sample->buffer);
    }
    nombres.Quitar(sample->nombre);
    muestras.QuitarNodo(nodo);
    delete sample;
}

TError CGestorSonidos::GetSoundBuffer(const char* nombre, CSoundBuffer** buffer) {
    *buffer = nullptr;
    if (!iniciado || !NombreAdmitido(nombre)) {
        return 1;
    }
    // Held for the whole call, load included, so the loader thread stops at the end of its current
    // name instead of starting another one.
    EnterCritSecEsperaThread();
    EnterCritSecListaLoadDin();
    TSample* sample = Buscar(nombre);
    if (sample != nullptr) {
        *buffer = sample->buffer;
    }
    ExitCritSecListaLoadDin();
    // Only an unknown name is loaded. One that failed before has an entry with a null buffer, so
    // it skips the load and returns 1.
    if (sample == nullptr) {
        EnterCritSecLoadData();
        InternalGetSoundBuffer(nombre, buffer, nullptr, 0, nullptr, nullptr);
        ExitCritSecLoadData();
    }
    ExitCritSecEsperaThread();
    return *buffer != nullptr ? 0 : 1;
}

bool CGestorSonidos::EstaCargadoSoundBuffer(const char* nombre) {
    if (!iniciado || nombre == nullptr) {
        return false;
    }
    EnterCritSecListaLoadDin();
    const bool cargado = Buscar(nombre) != nullptr;
    ExitCritSecListaLoadDin();
    return cargado;
}

void CGestorSonidos::UnloadSoundBuffer(const char* nombre) {
    if (!iniciado || nombre == nullptr) {
        return;
    }
    EnterCritSecListaLoadDin();
    if (TSample* sample = Buscar(nombre)) {
        Olvidar(muestras.Buscar(sample));
    }
    ExitCritSecListaLoadDin();
}

void CGestorSonidos::DarEstadistica(TEstadisticaGestorSonidos* estadistica) {
    *estadistica = TEstadisticaGestorSonidos{};
    if (!iniciado) {
        return;
    }
    EnterCritSecListaLoadDin();
    for (auto* nodo = muestras.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const CSoundBuffer* buffer = nodo->elemento->buffer;
        if (buffer == nullptr) {
            continue;
        }
        ++estadistica->muestras;
        if (buffer->EstaComprimido()) {
            ++estadistica->muestrasComprimidas;
            estadistica->bytesComprimidos += buffer->GetBufferBytes();
        } else {
            ++estadistica->muestrasPlanas;
            estadistica->bytesPlanos += buffer->GetBufferBytes();
        }
    }
    ExitCritSecListaLoadDin();
    if (dispositivo != nullptr && dispositivo->DarCacheADPCM() != nullptr) {
        TEstadisticaCacheADPCM cache;
        dispositivo->DarCacheADPCM()->DarEstadistica(&cache);
        estadistica->muestrasCache = cache.muestras;
        estadistica->bytesCache = cache.bytes;
    }
    estadistica->bytesTotales =
        estadistica->bytesPlanos + estadistica->bytesComprimidos + estadistica->bytesCache;
}

// ---- Loading ----

TError CGestorSonidos::InternalGetSoundBuffer(const char* nombre, CSoundBuffer** buffer,
                                              const uint8_t* datos, uint32_t bytes,
                                              const TSoundType* tipo,
                                              const TExtraADPCMInfo* adpcm) {
    // Looked up again although the caller may have done so: the background loader lets go of
    // LoadData while it reads, and an on-demand load may have entered the name meanwhile. The
    // existing buffer then wins and the data just read is not used.
    EnterCritSecListaLoadDin();
    TSample* existente = Buscar(nombre);
    ExitCritSecListaLoadDin();
    if (existente != nullptr) {
        *buffer = existente->buffer;
        return 0;
    }
    CSoundBuffer* nuevo = dispositivo != nullptr ? dispositivo->CreateSoundBuffer() : nullptr;
    // Data in memory comes from the background loader, which has already read the file; null data
    // means the sample must be fetched by name.
    const bool lleno =
        nuevo != nullptr && (datos != nullptr ? FillSoundBuffer(datos, bytes, tipo, nuevo, adpcm)
                                              : FillSoundBuffer(nombre, nuevo)) == 0;
    if (!lleno && nuevo != nullptr) {
        dispositivo->DestroySoundBuffer(nuevo);
        nuevo = nullptr;
    }
    // A name that failed is entered too, so it is never tried again.
    if (!Entrar(nombre, nuevo) && nuevo != nullptr) {
        // Without an entry nothing would own this buffer, and Olvidar could never destroy it.
        dispositivo->DestroySoundBuffer(nuevo);
        nuevo = nullptr;
    }
    *buffer = nuevo;
    return nuevo != nullptr ? 0 : 1;
}

bool CGestorSonidos::Entrar(const char* nombre, CSoundBuffer* buffer) {
    auto* sample = new (std::nothrow) TSample();
    if (sample == nullptr) {
        return false;
    }
    sample->buffer = buffer;
    std::strcpy(sample->nombre, nombre);
    EnterCritSecListaLoadDin();
    CLista<TSample*>::TNodo* nodo = muestras.Anyadir(sample);
    // List and table must hold the same samples, so a failed insertion also undoes the list node.
    // The key is the sample's own copy of the name, because the loader thread frees the queued
    // string after the load.
    const bool entrado = nodo != nullptr && nombres.Insertar(sample->nombre, sample) == 0;
    if (!entrado) {
        muestras.QuitarNodo(nodo);
    }
    ExitCritSecListaLoadDin();
    if (!entrado) {
        delete sample;
    }
    return entrado;
}

TError CGestorSonidos::FillSoundBuffer(const char* nombre, CSoundBuffer* buffer) {
    TSoundType tipo;
    int32_t bytesLeidos = 0;
    uint8_t* datos = nullptr;
    uint32_t bytes = 0;
    // When the loader does not recognise the file, the ADPCM cache is tried. A file it does
    // recognise but then fails to read is not passed on to the cache.
    if (cargador != nullptr &&
        cargador->GetInfo(nombre, tipo.canales, tipo.frecuencia, tipo.bits, bytesLeidos) == 0) {
        bytes = bytesLeidos > 0 ? uint32_t(bytesLeidos) : 0;
        datos = static_cast<uint8_t*>(Reservar(bytes));
        if (datos != nullptr && cargador->GetDatosSonido(nombre, bytesLeidos, datos) != 0) {
            Liberar(datos);
            datos = nullptr;
        }
    } else {
        datos = CopiarDeCache(nombre, tipo, bytes);
    }
    if (datos == nullptr) {
        return 1;
    }
    if (cargador == nullptr ||
        cargador->GetLoopInfo(nombre, tipo.inicioBucle, tipo.finBucle) != 0) {
        // Both ends are set, as the failed call may have written one of them.
        tipo.inicioBucle = tipo.finBucle = -1;
    }
    const TError error = FillSoundBuffer(datos, bytes, &tipo, buffer, nullptr);
    Liberar(datos);
    return error;
}

uint8_t* CGestorSonidos::CopiarDeCache(const char* nombre, TSoundType& tipo, uint32_t& bytes) {
    CCacheADPCM* cache = dispositivo->DarCacheADPCM();
    if (cache == nullptr) {
        return nullptr;
    }
    uint8_t* copia = nullptr;
    // The decoded bytes belong to the cache, so the lock stays held until they are copied. The
    // device is not null here: InternalGetSoundBuffer has already made a buffer with it.
    cache->Lock();
    TSampleADPCMCacheado* sample = nullptr;
    if (cache->GetDescomprData(nombre, &sample) == 0 && sample != nullptr) {
        copia = static_cast<uint8_t*>(Reservar(sample->bytes));
        if (copia != nullptr) {
            std::memcpy(copia, sample->muestras, sample->bytes);
            bytes = sample->bytes;
            tipo.canales = int32_t(sample->canales);
            tipo.frecuencia = int32_t(sample->frecuencia);
            tipo.bits = int32_t(sample->bits);
        }
    }
    cache->Unlock();
    return copia;
}

TError CGestorSonidos::FillSoundBuffer(const uint8_t* datos, uint32_t bytes,
                                       const TSoundType* tipo, CSoundBuffer* buffer,
                                       const TExtraADPCMInfo* adpcm) {
    // The compressed path must return before the format is read, because CargarADPCM passes a null
    // type. Here bytes is the decoded size, while the block count comes from the compressed size:
    // 10000 bytes in 1024-byte blocks give 9 whole blocks, and the remaining 784 bytes are not
    // counted.
    if (adpcm != nullptr) {
        if (adpcm->tamBloque == 0) {
            return 1;
        }
        return buffer->InitADPCM(dispositivo->GetIDirectSound(), bytes,
                                 adpcm->bytesComprimidos / adpcm->tamBloque, adpcm->tamBloque,
                                 datos, adpcm->frecuencia, adpcm->nombre, adpcm->estereo);
    }
    // Formats the output cannot play are refused by the buffer itself.
    const bool valido = tipo->canales > 0 && tipo->canales <= 2 && tipo->frecuencia > 0 &&
                        (tipo->bits == 8 || tipo->bits == 16);
    if (!valido) {
        return 1;
    }
    const TFormatoOnda formato = TFormatoOnda::Pcm(
        uint16_t(tipo->canales), uint32_t(tipo->frecuencia), uint16_t(tipo->bits));
    return RellenarBuffer(buffer, datos, bytes, formato, tipo->inicioBucle, tipo->finBucle);
}

TError CGestorSonidos::RellenarBuffer(CSoundBuffer* buffer, const uint8_t* datos,
                                      uint32_t bytes, const TFormatoOnda& formato,
                                      int32_t inicioBucle, int32_t finBucle) {
    if (buffer->Init(dispositivo->GetIDirectSound(), bytes, &formato, inicioBucle, finBucle) != 0 ||
        buffer->Lock() != 0) {
        return 1;
    }
    std::memcpy(buffer->GetBufferMemory(), datos, bytes);
    return buffer->Unlock();
}

// ---- Background loading ----

void CGestorSonidos::LoadDinSoundBuffer(const char* nombre) {
    if (!iniciado || !NombreAdmitido(nombre)) {
        return;
    }
    bool encolado = false;
    EnterCritSecListaLoadDin();
    if (dispositivo != nullptr && !EnCola(nombre)) {
        auto* copia = static_cast<char*>(Reservar(kTamNombreSonido));
        if (copia != nullptr) {
            std::strcpy(copia, nombre);
            encolado = cola.Anyadir(copia) != nullptr;
            if (!encolado) {
                Liberar(copia);
            }
        }
    }
    ExitCritSecListaLoadDin();
    // Starting may wait for an old thread to finish, so it is done after the list is unlocked.
    if (encolado) {
        IniciarCargaDinamica();
    }
}

bool CGestorSonidos::EnCola(const char* nombre) const {
    for (auto* nodo = cola.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (CompararSinMayusculas(nodo->elemento, nombre) == 0) {
            return true;
        }
    }
    return false;
}

// The thread sets the stop flag under the list lock, when it finds the queue empty. A name queued
// under that lock is therefore either seen by the running thread or finds the flag set, and then
// the old thread is waited for and a new one started.
TError CGestorSonidos::IniciarCargaDinamica() {
    if (thread != nullptr) {
        if (!parar) {
            return 0;
        }
        EndThread();
    }
    // Cleared before the thread is created, since its loop tests the flag at once.
    parar = false;
    thread = AuralisCrearThread(ProcedimientoThread, this, nullptr);
    if (thread == nullptr) {
        parar = true;
        return 1;
    }
    return 0;
}

// The flag is looked at only between names, so the wait lasts until the current file is done:
// 1,000,000 bytes are 63 pieces, over 3 seconds of pauses. The caller must hold none of the three
// locks, which the thread may still need.
void CGestorSonidos::EndThread() {
    if (thread != nullptr) {
        parar = true;
        AuralisEsperarThread(thread);
        thread = nullptr;
    }
}

void CGestorSonidos::ProcedimientoThread(void* gestor) {
    static_cast<CGestorSonidos*>(gestor)->ThreadCarga();
}

void CGestorSonidos::ThreadCarga() {
    AuralisNombrarEsteThread("LdrSampls");
    plat::SetCurrentThreadPriority(plat::ThreadPriority::Highest);
    while (!parar) {
        EnterCritSecListaLoadDin();
        auto* nodo = cola.DarCabeza();
        if (nodo == nullptr || parar) {
            parar = true;
        } else {
            // The name stays queued while it loads, so EnCola refuses repeats of it. Only this
            // thread takes names out, which keeps the string valid while the list is unlocked.
            char* nombre = nodo->elemento;
            ExitCritSecListaLoadDin();
            EnterCritSecLoadData();
            InternalFillSoundBufferDinamic(nombre);
            ExitCritSecLoadData();
            EnterCritSecListaLoadDin();
            cola.QuitarNodo(cola.Buscar(nombre));
            Liberar(nombre);
        }
        ExitCritSecListaLoadDin();
        // A caller looking a name up goes first.
        EnterCritSecEsperaThread();
        ExitCritSecEsperaThread();
    }
}

void CGestorSonidos::ExitWaitEnterCritSecLoadData() {
    ExitCritSecLoadData();
    AuralisDormir(kPausaCarga);
    EnterCritSecLoadData();
}

// Entered and left with LoadData held, though it is released at each pause. A file that cannot be
// opened or read leaves no entry, so a later GetSoundBuffer still tries the name.
void CGestorSonidos::InternalFillSoundBufferDinamic(const char* nombre) {
    CFichero* fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    ExitWaitEnterCritSecLoadData();
    if (fichero == nullptr) {
        return;
    }
    TSoundType tipo;
    int32_t bytes = 0;
    int64_t posicion = 0;
    const int leido = LeerInfoWav(fichero, tipo.canales, tipo.frecuencia, tipo.bits, bytes,
                                  posicion, tipo.inicioBucle, tipo.finBucle);
    ExitWaitEnterCritSecLoadData();
    if (leido == 0 && bytes > 0 && posicion > 0) {
        CargarPcm(nombre, fichero, tipo, uint32_t(bytes), posicion);
    } else {
        CargarADPCM(nombre, fichero);
    }
    CerrarFichero(fichero);
}

void CGestorSonidos::CargarPcm(const char* nombre, CFichero* fichero, const TSoundType& tipo,
                               uint32_t bytes, int64_t posicion) {
    uint8_t* datos = LeerEnTrozos(fichero, posicion, bytes);
    if (datos != nullptr) {
        CSoundBuffer* buffer = nullptr;
        InternalGetSoundBuffer(nombre, &buffer, datos, bytes, &tipo, nullptr);
        Liberar(datos);
    }
}

void CGestorSonidos::CargarADPCM(const char* nombre, CFichero* fichero) {
    int64_t posicion = 0;
    int32_t bytes = 0;
    int32_t bytesPcm = 0;
    int32_t tamBloque = 0;
    int32_t frecuencia = 0;
    bool estereo = false;
    // Back to the start, because LeerInfoWav has already moved through the file.
    if (fichero->Posicionar(0, FICHERO_DESDE_INICIO) ||
        LeerFormatoADPCM(fichero, posicion, bytes, bytesPcm, tamBloque, frecuencia, estereo) != 0 ||
        bytes <= 0 || bytesPcm < 0) {
        return;
    }
    ExitWaitEnterCritSecLoadData();
    uint8_t* datos = LeerEnTrozos(fichero, posicion, uint32_t(bytes));
    if (datos != nullptr) {
        const TExtraADPCMInfo info{uint32_t(bytes), uint32_t(tamBloque), uint32_t(frecuencia),
                                   estereo, nombre};
        CSoundBuffer* buffer = nullptr;
        // The size given is the decoded one; the compressed size travels in the extra information.
        // The resulting buffer is reached later through the table, so the local pointer is
        // dropped.
        InternalGetSoundBuffer(nombre, &buffer, datos, uint32_t(bytesPcm), nullptr, &info);
        Liberar(datos);
    }
}

uint8_t* CGestorSonidos::LeerEnTrozos(CFichero* fichero, int64_t posicion, uint32_t bytes) {
    auto* datos = static_cast<uint8_t*>(Reservar(bytes));
    if (datos == nullptr || fichero->Posicionar(posicion, FICHERO_DESDE_INICIO)) {
        Liberar(datos);
        return nullptr;
    }
    // For 40000 bytes the pieces are 16000, 16000 and 8000, with a pause after each. A short read
    // discards everything, so a cut-off file never becomes a partial sample.
    for (uint32_t leidos = 0; leidos < bytes;) {
        const uint32_t trozo = std::min(kBytesPorTrozo, bytes - leidos);
        if (fichero->Leer(datos + leidos, 1, trozo) != trozo) {
            Liberar(datos);
            return nullptr;
        }
        leidos += trozo;
        ExitWaitEnterCritSecLoadData();
    }
    return datos;
}

CGestorSonidos* CreateGestorSonidos() {
    return new (std::nothrow) CGestorSonidos();
}

void DestroyGestorSonidos(CGestorSonidos* gestor) {
    delete gestor;
}
