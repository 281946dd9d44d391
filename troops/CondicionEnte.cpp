/*
 * Turns the order keywords of a mission's troop blocks into objects that later command their
 * troops. CrearOrdenInicialTropa matches the word against a table and returns an initialised
 * object, Leer fills it, and Aplicar looks the troop up by its stored id and passes it to the
 * kind's AplicarATropa. Points get their wall section when they are read, while names stay plain
 * text and are resolved only when the order is applied. A target that is gone or of the wrong kind
 * by then yields no order.
 */
#include "troops/CondicionEnte.h"

#include <cstring>
#include <iterator>
#include <new>

#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Keywords of a patrol's or a route's point block.
enum TClavePuntos : int32_t {
    // These values only link the table below to the switch in Leer. They are not move options:
    // Leer translates 1 and 2 into OPCION_OFENSIVA and OPCION_DEFENSIVA.
    CLAVE_POSICION = 7,
    CLAVE_ACTITUD_AGRESIVA = 1,
    CLAVE_ACTITUD_DEFENSIVA = 2,
};

const TPalabraClave kClavesPuntos[] = {
    {CLAVE_POSICION, "*POSICION"},
    {CLAVE_ACTITUD_AGRESIVA, "*ACTITUD_AGRESIVA"},
    {CLAVE_ACTITUD_DEFENSIVA, "*ACTITUD_DEFENSIVA"},
};

TVector2D Punto2D(const TPuntoOrdenInicial& punto) { return CrearVector2D(punto.x, punto.z); }

// The gate section under the point, else any section there; -1 when neither.
int32_t IdMurallaEn(const CMapaLogico* mapa, const TVector2D& punto) {
    const CMuralla* muralla = mapa->DarMurallaEnPunto(punto, true);
    if (!muralla) {
        muralla = mapa->DarMurallaEnPunto(punto, false);
    }
    return muralla ? muralla->id : -1;
}

// "x y z onWall" after a *POSICION.
TPuntoOrdenInicial LeerPunto(CLectorDatos* lector, const CMapaLogico* mapa) {
    float xyz[3];
    lector->LeerVector3(xyz);
    bool enMuralla = false;
    lector->LeerEnteroBool(&enMuralla, false);
    TPuntoOrdenInicial punto;
    punto.x = xyz[0];
    punto.z = xyz[2];
    // The flag is read even when there is no map, so the reader always ends up past the whole
    // record; the point then keeps its default section of -1.
    if (enMuralla && mapa) {
        punto.idMuralla = IdMurallaEn(mapa, Punto2D(punto));
    }
    return punto;
}

// The first entity the world's name table holds under exactly that name; null for none.
CEnte* BuscarEntePorNombre(CMundo* mundo, const char* nombre) {
    CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
    return nodo ? nodo->elemento : nullptr;
}

// A troop with a centurion goes into a village only when its player knows the village's
// garrison.
bool ConoceGuarnicion(const CTropa* tropa, CEstructura* estructura) {
    // A troop without a centurion, or a structure that is not a village, passes at once. The class
    // code test also has to come first because it is what makes the cast to CPueblo below valid.
    if (tropa->DarIdCenturion() == -1 || estructura->DarCodigoClase() != kCodigoClasePueblo) {
        return true;
    }
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarIndice() : -1;
    return static_cast<CPueblo*>(estructura)->DarGuarnicionVisible(jugador) != nullptr;
}

template <class T>
CCondicionEnte* Nueva() {
    return new (std::nothrow) T;
}

struct TClaseOrdenInicial {
    const char* palabra;
    CCondicionEnte* (*crear)();
};

const TClaseOrdenInicial kClasesOrdenInicial[] = {
    {"*ORDEN_PATRULLAR", Nueva<COrdenInicialPatrullar>},
    {"*ORDEN_PROTEGER_TROPA", Nueva<COrdenInicialProtegerTropa>},
    {"*ORDEN_RUTA", Nueva<COrdenInicialRuta>},
    {"*ORDEN_ATACAR", Nueva<COrdenInicialAtacar>},
    {"*ORDEN_PROTEGER_ZONA", Nueva<COrdenInicialProtegerZona>},
    {"*ORDEN_ACTITUD_AGRESIVA", Nueva<COrdenInicialActitudAgresiva>},
    {"*ORDEN_METER_ESTRUCTURA", Nueva<COrdenInicialMeterEstructura>},
};

}  // namespace

// --- base ---

int CCondicionEnte::Init() {
    // End is virtual, so the kind's own data is emptied here too. It leaves the troop's id alone,
    // which is why Init resets it: a reused order would otherwise keep its former troop.
    End();
    bIniciado = 1;
    nIdTropa = -1;
    return 0;
}

void CCondicionEnte::Aplicar(CMundo* mundo) {
    // The troop is looked up anew from its id because it may have disappeared since the order was
    // read. The type test guards the cast.
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(nIdTropa) : nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA) {
        AplicarATropa(static_cast<CTropa*>(ente), mundo);
    }
}

// --- points ---

COrdenInicialPuntos::~COrdenInicialPuntos() { COrdenInicialPuntos::End(); }

void COrdenInicialPuntos::End() {
    puntos.End();
    CCondicionEnte::End();
}

int COrdenInicialPuntos::Leer(CLectorDatos* lector, const CMapaLogico* mapa) {
    CLectorDatos bloque;
    if (!lector || bloque.AbrirBloque(lector) != 0) {
        return 1;
    }
    bloque.RegistrarPalabrasClave(kClavesPuntos, int(std::size(kClavesPuntos)));
    int resultado = 0;
    int32_t id;
    // Stops at the first point that cannot be stored and returns that result. Keywords may come in
    // any order, and the block is closed on success and on failure alike.
    while (resultado == 0 && bloque.SiguientePalabraClave(&id)) {
        switch (id) {
        case CLAVE_POSICION: resultado = AnyadirPunto(LeerPunto(&bloque, mapa)); break;
        // Each attitude keyword overwrites the one before, so *ACTITUD_AGRESIVA followed by
        // *ACTITUD_DEFENSIVA leaves a route defensive. A patrol ignores both through the empty
        // base PonerModo.
        case CLAVE_ACTITUD_AGRESIVA: PonerModo(OPCION_OFENSIVA); break;
        case CLAVE_ACTITUD_DEFENSIVA: PonerModo(OPCION_DEFENSIVA); break;
        default: break;
        }
    }
    bloque.Cerrar(true);
    return resultado;
}

int COrdenInicialPuntos::AnyadirPunto(const TPuntoOrdenInicial& punto) {
    return puntos.Insertar(punto, -1);
}

void COrdenInicialPuntos::AplicarATropa(CTropa* tropa, CMundo*) {
    // With three points a patrol gives Patrullar for the first, then IrA for the second and the
    // third, in stored order. An empty list gives no order at all.
    for (int i = 0; i < puntos.DarNumElementos(); i++) {
        if (i == 0) {
            AplicarPrimerPunto(tropa, puntos[i]);
        } else {
            tropa->IrA(Punto2D(puntos[i]), puntos[i].idMuralla);
        }
    }
}

void COrdenInicialPatrullar::AplicarPrimerPunto(CTropa* tropa, const TPuntoOrdenInicial& punto) {
    tropa->Patrullar(Punto2D(punto), punto.idMuralla, 0);
}

// The base Init empties the points but knows nothing of the attitude, so it is put back to its
// default here; otherwise a reused route would keep the previous one.
int COrdenInicialRuta::Init() {
    const int resultado = COrdenInicialPuntos::Init();
    modo = kModoRutaPorDefecto;
    return resultado;
}

void COrdenInicialRuta::AplicarPrimerPunto(CTropa* tropa, const TPuntoOrdenInicial& punto) {
    tropa->Mover(Punto2D(punto), modo, punto.idMuralla);
}

// --- a named troop ---

COrdenInicialNombre::~COrdenInicialNombre() { COrdenInicialNombre::End(); }

void COrdenInicialNombre::End() {
    Liberar(nombre);
    // Cleared so that a second End, such as the one the destructor makes, does not free the same
    // block twice.
    nombre = nullptr;
    CCondicionEnte::End();
}

int COrdenInicialNombre::Leer(CLectorDatos* lector, const CMapaLogico*) {
    char palabra[kTamNombreOrdenInicial] = {};
    if (lector) {
        lector->LeerToken(palabra, kTamNombreOrdenInicial, false);
    }
    return PonerNombre(palabra);
}

int COrdenInicialNombre::PonerNombre(const char* nuevo) {
    Liberar(nombre);
    nombre = nullptr;
    if (!nuevo) {
        return 0;
    }
    // The count stops at 255, so a name of 300 characters reserves 256 bytes: 255 of text and the
    // terminator written below.
    const size_t largo = strnlen(nuevo, kTamNombreOrdenInicial - 1);
    nombre = static_cast<char*>(Reservar(largo + 1));
    if (!nombre) {
        return 1;
    }
    std::memcpy(nombre, nuevo, largo);
    nombre[largo] = '\0';
    return 0;
}

void COrdenInicialNombre::AplicarATropa(CTropa* tropa, CMundo* mundo) {
    // Only the first entity of that name is tried. When it is not a troop, no order is given.
    CEnte* ente = BuscarEntePorNombre(mundo, nombre);
    if (ente && ente->DarTipo() == TIPO_TROPA) {
        AplicarAObjetivo(tropa, static_cast<CTropa*>(ente));
    }
}

void COrdenInicialProtegerTropa::AplicarAObjetivo(CTropa* tropa, CTropa* objetivo) {
    tropa->ProtegerTropa(objetivo, 0);
}

void COrdenInicialAtacar::AplicarAObjetivo(CTropa* tropa, CTropa* objetivo) {
    tropa->OrdenAtacar(objetivo, OPCION_CORRER, 0);
}

// --- a point to protect ---

void COrdenInicialProtegerZona::End() {
    punto = TVector3{};
    CCondicionEnte::End();
}

int COrdenInicialProtegerZona::Leer(CLectorDatos* lector, const CMapaLogico*) {
    // Zeroed so that a missing reader gives the origin instead of undefined coordinates.
    float xyz[3] = {};
    if (lector) {
        lector->LeerVector3(xyz);
    }
    punto = CrearVector3(xyz[0], xyz[1], xyz[2]);
    return 0;
}

void COrdenInicialProtegerZona::AplicarATropa(CTropa* tropa, CMundo*) {
    tropa->ProtegerZona(punto, 0);
}

// --- the offensive attitude ---

void COrdenInicialActitudAgresiva::AplicarATropa(CTropa* tropa, CMundo*) {
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerActitudOfensiva();
    }
}

// --- a structure to go into ---

void COrdenInicialMeterEstructura::End() {
    nombreEstructura[0] = '\0';
    CCondicionEnte::End();
}

int COrdenInicialMeterEstructura::Leer(CLectorDatos* lector, const CMapaLogico*) {
    nombreEstructura[0] = '\0';
    if (lector) {
        lector->LeerToken(nombreEstructura, kTamNombreOrdenInicial, false);
    }
    return 0;
}

void COrdenInicialMeterEstructura::PonerNombreEstructura(const char* nuevo) {
    CopiarTextoCortado(nombreEstructura, sizeof nombreEstructura, nuevo ? nuevo : "");
}

void COrdenInicialMeterEstructura::AplicarATropa(CTropa* tropa, CMundo* mundo) {
    CEnte* ente = BuscarEntePorNombre(mundo, nombreEstructura);
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    // PuedeEntrar and the garrison test both need a real structure, so the null test, which also
    // covers an entity that is not a structure, comes first.
    if (estructura && tropa->PuedeEntrar(estructura) && ConoceGuarnicion(tropa, estructura)) {
        tropa->OrdenEntrar(estructura, 0);
    }
}

// --- factory ---

CCondicionEnte* CrearOrdenInicialTropa(const char* palabra) {
    for (const TClaseOrdenInicial& clase : kClasesOrdenInicial) {
        if (palabra && CompararSinMayusculas(palabra, clase.palabra) == 0) {
            CCondicionEnte* orden = clase.crear();
            // The caller gets either a ready order or null: one whose Init fails is deleted here
            // and never handed out.
            if (orden && orden->Init() != 0) {
                delete orden;
                orden = nullptr;
            }
            return orden;
        }
    }
    return nullptr;
}
