/*
 * Serves block requests for one cinematic file through a handshake between the caller and a reader
 * thread. PreloadBloque records the kind wanted and signals eventoPeticion; NotifyThread wakes,
 * AtenderPeticion reads the block, and eventoHecho releases DarLastRead. The shared estado goes
 * from LIBRE to PEDIDO, LEYENDO and LEIDO, and back to LIBRE when the caller collects the result.
 * cerrojo guards that state, the header and the list of live blocks, but is not held during file
 * reads, so polling does not wait for the disk. The file position is not restored after a request,
 * so requests must follow the file's order.
 */
#include "sound/CargadorCinematica.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Fichero.h"

namespace {

constexpr char kMagia[4] = {'.', 'C', 'S', 'G'};
constexpr uint32_t kTamCabecera = 16;

// A little-endian 32-bit value; false when the file ends first.
bool LeerU32(CFichero* fichero, uint32_t& valor) {
    uint8_t bytes[4];
    if (fichero->Leer(bytes, 1, 4) != 4) {
        return false;
    }
    valor = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
    return true;
}

// Bytes between the position and the end of the file.
int64_t BytesRestantes(CFichero* fichero) {
    const int64_t tamano = fichero->DarTamano();
    const int64_t posicion = fichero->DarPosicion();
    // A failed size or position query counts as nothing left, which makes DarTamanoBloque refuse
    // any block that is not empty.
    return tamano >= 0 && posicion >= 0 && posicion <= tamano ? tamano - posicion : 0;
}

// A wait without limit.
void Esperar(plat::Event& evento) {
    while (!evento.Wait()) {
    }
}

uint32_t LeerU32En(const uint8_t* bytes) {
    // The lowest byte comes first: 00 10 00 00 gives 0x1000, or 4,096.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

}  // namespace

CCargadorCinematica::~CCargadorCinematica() {
    End();
}

TError CCargadorCinematica::Init(const char* nombreFichero) {
    End();
    if (std::strlen(nombreFichero) >= sizeof nombre) {
        return 1;
    }
    std::strcpy(nombre, nombreFichero);
    ultimaLectura = TDataRead{};
    estado = ESTADO_LIBRE;
    hayCabecera = false;
    eventoLibre.Reset();
    eventoPeticion.Reset();
    eventoHecho.Reset();
    // The chunk size, the pause and parar are set before the thread starts, because it reads them
    // as soon as it runs.
    ActivarLecturaAsincrona();
    parar = false;
    const auto cuerpo = [this] {
        plat::SetCurrentThreadPriority(plat::ThreadPriority::Highest);
        AuralisNombrarEsteThread("LdrCinematica");
        NotifyThread();
    };
    if (!thread.Start("LdrCinematica", cuerpo)) {
        return 1;
    }
    // PreloadBloque does nothing until inicializado is true and then waits for eventoLibre, so
    // both come before the header request.
    inicializado = true;
    eventoLibre.Set();
    PreloadBloque(LECTURA_HEADER);
    return 0;
}

void CCargadorCinematica::End() {
    if (!inicializado) {
        return;
    }
    // parar is set before the wake-up so that the thread sees it and leaves instead of serving a
    // request. After Join nothing else uses the file or the blocks, and they can be released
    // without the lock. Block pointers the caller still holds become invalid.
    parar = true;
    eventoPeticion.Set();
    thread.Join();
    CerrarFichero(fichero);
    fichero = nullptr;
    for (uint8_t* datos : bloques) {
        delete[] datos;
    }
    bloques.clear();
    hayCabecera = false;
    ultimaLectura = TDataRead{};
    inicializado = false;
}

void CCargadorCinematica::NotifyThread() {
    for (;;) {
        Esperar(eventoPeticion);
        if (parar) {
            return;
        }
        eventoLibre.Reset();
        AtenderPeticion();
        // Signalled even when the request brought no block, so that DarLastRead does not wait for
        // ever on a bad file.
        eventoHecho.Set();
        eventoLibre.Set();
    }
}

void CCargadorCinematica::AtenderPeticion() {
    EnterCritSecEstado();
    const bool pedido = estado == ESTADO_PEDIDO;
    const auto tipo = ETypeRead(ultimaLectura.type);
    if (pedido) {
        estado = ESTADO_LEYENDO;
    }
    ExitCritSecEstado();
    if (!pedido) {
        return;
    }
    // Read without the lock; the result is published together with ESTADO_LEIDO under it.
    const TDataRead leido = LeerBloque(tipo);
    EnterCritSecEstado();
    estado = ESTADO_LEIDO;
    ultimaLectura = leido;
    // The header values are copied out, so DarHeader keeps working after the caller frees this
    // block.
    if (tipo == LECTURA_HEADER && leido.data) {
        cabecera = {LeerU32En(leido.data), LeerU32En(leido.data + 4), LeerU32En(leido.data + 8),
                    LeerU32En(leido.data + 12)};
        hayCabecera = true;
    }
    ExitCritSecEstado();
}

CCargadorCinematica::TDataRead CCargadorCinematica::LeerBloque(ETypeRead tipo) {
    const TDataRead ninguno{tipo, nullptr, 0};
    // A file that cannot be opened ends this request only: the next one tries again.
    if (!fichero && (fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA)) == nullptr) {
        return ninguno;
    }
    uint32_t tamano = 0;
    if (DarTamanoBloque(tipo, tamano) != 0 || tamano == 0) {
        return ninguno;
    }
    auto* datos = new (std::nothrow) uint8_t[tamano];
    if (!datos) {
        return ninguno;
    }
    EnterCritSecEstado();
    // Listed before it is filled, so Liberar can take it out again if the read falls short, and
    // End can free it if the caller does not.
    bloques.push_back(datos);
    ExitCritSecEstado();
    if (!LeerTrozos(datos, tamano)) {
        Liberar(datos);
        return ninguno;
    }
    return {tipo, datos, tamano};
}

TError CCargadorCinematica::DarTamanoBloque(ETypeRead tipo, uint32_t& tamano) {
    switch (tipo) {
    case LECTURA_HEADER: {
        char magia[4] = {};
        uint32_t version = 0;
        // These reads consume 8 bytes, so a file must hold at least 24 for its header: with 23,
        // only 15 remain and the 16-byte block is refused.
        if (fichero->Leer(magia, 1, 4) != 4 || std::memcmp(magia, kMagia, 4) != 0 ||
            !LeerU32(fichero, version) || version != uint32_t(kVersion)) {
            return 1;
        }
        tamano = kTamCabecera;
        break;
    }
    case LECTURA_BLOQUE_1:
    case LECTURA_BLOQUE_2: {
        EnterCritSecEstado();
        const bool conCabecera = hayCabecera;
        tamano = tipo == LECTURA_BLOQUE_1 ? cabecera.tamBloque1 : cabecera.tamBloque2;
        ExitCritSecEstado();
        // The sizes of these two kinds come from the header, so it must have been read
        // successfully first.
        if (!conCabecera) {
            return 1;
        }
        break;
    }
    case LECTURA_BLOQUE_LONGITUD:
        if (!LeerU32(fichero, tamano)) {
            return 1;
        }
        break;
    default:
        return 1;
    }
    // A size beyond what the file still holds is damage, not a block to allocate.
    return int64_t(tamano) <= BytesRestantes(fichero) ? 0 : 1;
}

bool CCargadorCinematica::LeerTrozos(uint8_t* datos, uint32_t tamano) {
    for (uint32_t hecho = 0; hecho < tamano;) {
        // Chunk and pause are loaded anew each round, so a change of mode takes effect within a
        // block. In background mode 40,000 bytes go as 16,000, 16,000 and 8,000, with 50 ms after
        // each chunk, the last included: 150 ms of pauses.
        const uint32_t trozo = std::min(tamano - hecho, tamTrozo.load());
        const auto leidos = uint32_t(fichero->Leer(datos + hecho, 1, trozo));
        hecho += leidos;
        if (const uint32_t espera = pausa.load(); espera > 0) {
            AuralisDormir(espera);
        }
        if (leidos < trozo) {
            return false;
        }
    }
    return true;
}

void CCargadorCinematica::PreloadBloque(ETypeRead tipo) {
    if (!inicializado) {
        return;
    }
    Esperar(eventoLibre);
    EnterCritSecEstado();
    estado = ESTADO_PEDIDO;
    ultimaLectura.type = tipo;
    ExitCritSecEstado();
    // eventoHecho is cleared before the request is signalled. In the other order a quick reader
    // could finish first, its signal would be erased, and DarLastRead would hang.
    eventoHecho.Reset();
    eventoPeticion.Set();
}

bool CCargadorCinematica::CanReadBloque() {
    EnterCritSecEstado();
    // False from Init onwards until the header request has been collected, because that request is
    // outstanding too.
    const bool libre = estado == ESTADO_LIBRE;
    ExitCritSecEstado();
    return libre;
}

bool CCargadorCinematica::LastBloqueRead() {
    EnterCritSecEstado();
    // Also true for a request that failed; the record's null data tells the two apart.
    const bool leido = estado == ESTADO_LEIDO;
    ExitCritSecEstado();
    return leido;
}

const CCargadorCinematica::TDataRead* CCargadorCinematica::DarLastRead() {
    if (inicializado) {
        Esperar(eventoHecho);
    }
    EnterCritSecEstado();
    estado = ESTADO_LIBRE;
    ExitCritSecEstado();
    // The record is a member that the next request overwrites, so its data pointer must be copied
    // before calling PreloadBloque again. The block itself lives until FreeData or End.
    return &ultimaLectura;
}

void CCargadorCinematica::FreeData(void* data) {
    Liberar(static_cast<uint8_t*>(data));
}

void CCargadorCinematica::Liberar(uint8_t* datos) {
    EnterCritSecEstado();
    const auto encontrado = std::find(bloques.begin(), bloques.end(), datos);
    if (encontrado != bloques.end()) {
        bloques.erase(encontrado);
    }
    ExitCritSecEstado();
    // Runs whether or not the pointer was listed, so a block must come from this reader and be
    // given back once. Null has no effect.
    delete[] datos;
}

void CCargadorCinematica::ActivarLecturaAsincrona() {
    tamTrozo = kTrozoFondo;
    pausa = kPausaFondo;
}

void CCargadorCinematica::DesactivarLecturaAsincrona() {
    tamTrozo = kTrozoPrimerPlano;
    pausa = 0;
}

const CCargadorCinematica::THeader* CCargadorCinematica::DarHeader() {
    EnterCritSecEstado();
    const THeader* resultado = hayCabecera ? &cabecera : nullptr;
    ExitCritSecEstado();
    return resultado;
}

CCargadorCinematica* CreateCargadorCinematica() {
    return new (std::nothrow) CCargadorCinematica();
}

void DestroyCargadorCinematica(CCargadorCinematica* cargador) {
    delete cargador;
}
