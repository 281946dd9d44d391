/*
 * Builds the map's fortresses from a walls file, one chunk at a time. Each fortress enters the
 * map's list before its contents are read, and its gates and sections come before the links and
 * segments, because those refer to sections by id through the map. Segment links instead use
 * positions in a list that lives only while one fortress is read. Failures are kept in the shared
 * reader, which stops the loops, and each object made is either handed to an owner or deleted on
 * the spot.
 */
#include "world/FicheroMurallas.h"

#include <cstring>
#include <new>

#include "base/Fichero.h"
#include "map/AccesoMuralla.h"
#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"

namespace {

constexpr int kLongitudNombreFortaleza = 256;
constexpr int64_t kBytesReservados = 20;
// Least bytes of each record: the counts are checked against them before anything is made.
constexpr int64_t kTamMinimoFortaleza = kTamCabeceraBloque + 1 + 16 + 20 + kBytesReservados;
// Header, then id (4), four corners of 12 bytes (48), walkway height (4), the orientation or the
// gate's skipped word (4) and the face count (4); a section without faces takes just this.
constexpr int64_t kTamMinimoSeccion = kTamCabeceraBloque + 4 + 48 + 4 + 4 + 4;
constexpr int64_t kTamCara = 48;
constexpr int64_t kTamEnlace = 44;
// Kind (4), two ends (16), section id (4), two values (8), pivot (8) and a skipped word (4).
constexpr int64_t kTamSegmento = 44;
constexpr int64_t kTamEnlaceSegmentos = 13;

struct TCuentasFortaleza {
    int32_t secciones = 0;
    int32_t enlaces = 0;
    int32_t segmentos = 0;
    int32_t enlacesSegmentos = 0;
    int32_t puertas = 0;
};

// The fortress's walkway segments in file order, which the segment links index. Those that no
// section took are freed with the list.
class CSegmentosLeidos {
public:
    // Runs when LeerContenido ends, after the segment links, so a link can still name a segment
    // that is about to be freed. A segment with its muralla set belongs to that section and stays.
    ~CSegmentosLeidos() {
        for (int i = 0; i < lista.DarNumElementos(); i++) {
            if (!lista[i]->muralla) {
                delete lista[i];
            }
        }
    }
    [[nodiscard]] int Anyadir(CSegmentoMuralla* segmento) { return lista.Insertar(segmento, -1); }
    // The segment of an index that a section keeps; null outside the list or for a segment
    // without section.
    CSegmentoMuralla* DarConSeccion(int32_t indice) const {
        // Indexes without a range check, so ContieneIndice must hold first.
        return lista[indice]->muralla ? lista[indice] : nullptr;
    }
    bool ContieneIndice(int32_t indice) const {
        return indice >= 0 && indice < lista.DarNumElementos();
    }

private:
    CVectorDinamico<CSegmentoMuralla*> lista;
};

// Takes the counts in file order, which differs from the order of the contents: the gate count is
// last but the gates come first. Each count is measured alone against the bytes left, and after a
// failed one the rest are 0, so no loop in LeerContenido runs.
void LeerCuentas(CFicheroEscenario* fichero, TCuentasFortaleza* cuentas) {
    cuentas->secciones = fichero->LeerCuenta(kTamMinimoSeccion);
    cuentas->enlaces = fichero->LeerCuenta(kTamEnlace);
    cuentas->segmentos = fichero->LeerCuenta(kTamSegmento);
    cuentas->enlacesSegmentos = fichero->LeerCuenta(kTamEnlaceSegmentos);
    cuentas->puertas = fichero->LeerCuenta(kTamMinimoSeccion);
}

void LeerCaras(CFicheroEscenario* fichero, CFortaleza* fortaleza, CMuralla* muralla) {
    const int32_t cuenta = fichero->LeerCuenta(kTamCara);
    for (int32_t i = 0; i < cuenta && !fichero->HaFallado(); i++) {
        TVector3 esquinas[4];
        for (TVector3& esquina : esquinas) {
            esquina = fichero->LeerPunto3D();
        }
        auto* cara = new (std::nothrow) TCaraMuralla;
        // The face is deleted here only while the fortress has not taken it; when the section
        // refuses it below, the fortress still holds it.
        if (!cara || fortaleza->AnyadirCara(cara) != 0) {
            delete cara;
            fichero->Fallar();
            return;
        }
        cara->PonerEsquinas(esquinas);
        if (muralla->AnyadirCara(cara) != 0) {
            fichero->Fallar();
        }
    }
}

// A gate or section chunk; the fortress owns the section before its faces are read.
void LeerSeccion(CFicheroEscenario* fichero, CFortaleza* fortaleza, int32_t tipo) {
    TCabeceraBloque cabecera;
    fichero->LeerCabecera(&cabecera);
    auto* muralla = new (std::nothrow) CMuralla;
    if (fichero->HaFallado() || !muralla || fortaleza->AnyadirMuralla(muralla) != 0) {
        delete muralla;
        fichero->Fallar();
        return;
    }
    muralla->tipo = tipo;
    muralla->id = fichero->LeerEntero();
    for (TVector3& esquina : muralla->esquinas) {
        esquina = fichero->LeerPunto3D();
    }
    muralla->alturaPaseo = fichero->LeerFloat();
    // Both kinds have four bytes here. A gate's are passed over, so its orientacion keeps the
    // value it was made with.
    if (tipo == MURALLA_PUERTA) {
        fichero->Saltar(4);
    } else {
        muralla->orientacion = fichero->LeerFloat();
    }
    LeerCaras(fichero, fortaleza, muralla);
    fichero->SaltarFinBloque(cabecera);
}

// A section link joins the list of its first section, which owns it; one that leads down to
// the ground is also one of the fortress's exits.
void LeerEnlace(CFicheroEscenario* fichero, CFortaleza* fortaleza, const CMapaLogico& mapa) {
    TAccesoMuralla leido;
    leido.tipo = fichero->LeerEntero();
    const int32_t idA = fichero->LeerEntero();
    const int32_t idB = fichero->LeerEntero();
    leido.puntoA = fichero->LeerPunto2D();
    leido.puntoB = fichero->LeerPunto2D();
    leido.entradas[0] = fichero->LeerPunto2D();
    leido.entradas[1] = fichero->LeerPunto2D();
    CMuralla* muralla = mapa.DarMurallaPorId(idA);
    // The whole record has been read by now, so leaving out a link whose first section is unknown
    // still puts the next link at its right place.
    if (fichero->HaFallado() || !muralla) {
        return;
    }
    auto* acceso = new (std::nothrow) TAccesoMuralla(leido);
    if (!acceso || muralla->AnyadirAcceso(acceso) != 0) {
        delete acceso;
        fichero->Fallar();
        return;
    }
    acceso->otraMuralla = mapa.DarMurallaPorId(idB);
    acceso->direccion = acceso->puntoB.Diferencia(acceso->puntoA);
    // The id -1 stands for the ground. The exit list gets the same object that the section already
    // owns, so a refusal here must not delete it.
    if (idB == -1 && fortaleza->AnyadirSalida(acceso) != 0) {
        fichero->Fallar();
    }
}

void LeerSegmento(CFicheroEscenario* fichero, const CMapaLogico& mapa,
                  CSegmentosLeidos* segmentos) {
    auto* segmento = new (std::nothrow) CSegmentoMuralla;
    // Every segment joins the list, even one that no section will take, so that positions match
    // the file's indices. From here the list frees it after a failure.
    if (!segmento || segmentos->Anyadir(segmento) != 0) {
        delete segmento;
        fichero->Fallar();
        return;
    }
    segmento->tipo = fichero->LeerEntero();
    const TVector2D a = fichero->LeerPunto2D();
    const TVector2D b = fichero->LeerPunto2D();
    segmento->PonerExtremos(a, b);
    const int32_t idMuralla = fichero->LeerEntero();
    segmento->valores[0] = fichero->LeerFloat();
    segmento->valores[1] = fichero->LeerFloat();
    segmento->pivote = fichero->LeerPunto2D();
    fichero->Saltar(4);
    CMuralla* muralla = mapa.DarMurallaPorId(idMuralla);
    // An unknown section id is no failure: no section takes the segment, and the list frees it at
    // the end.
    if (!fichero->HaFallado() && muralla && muralla->AnyadirSegmento(segmento) != 0) {
        fichero->Fallar();
    }
}

// Joins a segment to its neighbour over one end: side non-zero end A, else end B. A link that
// names a segment without section is left out, as that segment is.
void LeerEnlaceSegmentos(CFicheroEscenario* fichero, const CMapaLogico& mapa,
                         const CSegmentosLeidos& segmentos) {
    const uint8_t lado = fichero->LeerByte();
    const int32_t idMuralla = fichero->LeerEntero();
    const int32_t primero = fichero->LeerEntero();
    const int32_t otro = fichero->LeerEntero();
    // After a failed read the indices are 0, which could be a valid position, so the failure is
    // tested too.
    if (fichero->HaFallado() || !segmentos.ContieneIndice(primero) ||
        !segmentos.ContieneIndice(otro)) {
        fichero->Fallar();
        return;
    }
    CSegmentoMuralla* segmento = segmentos.DarConSeccion(primero);
    CSegmentoMuralla* vecino = segmentos.DarConSeccion(otro);
    if (!segmento || !vecino) {
        return;
    }
    CMuralla* muralla = mapa.DarMurallaPorId(idMuralla);
    // The link goes one way: vecino joins the list of segmento, and the reverse needs its own
    // record. A lado of 1 fills segmentosEnA and murallaEnA, a lado of 0 the B pair.
    CVectorDinamico<CSegmentoMuralla*>& lista = lado ? segmento->segmentosEnA
                                                     : segmento->segmentosEnB;
    (lado ? segmento->murallaEnA : segmento->murallaEnB) = muralla;
    if (lista.Insertar(vecino, -1) != 0) {
        fichero->Fallar();
    }
}

// The fortress's contents after its corners, in file order.
void LeerContenido(CFicheroEscenario* fichero, CFortaleza* fortaleza, CMapaLogico* mapa) {
    TCuentasFortaleza cuentas;
    LeerCuentas(fichero, &cuentas);
    fichero->Saltar(kBytesReservados);
    for (int32_t i = 0; i < cuentas.puertas && !fichero->HaFallado(); i++) {
        LeerSeccion(fichero, fortaleza, MURALLA_PUERTA);
    }
    for (int32_t i = 0; i < cuentas.secciones && !fichero->HaFallado(); i++) {
        LeerSeccion(fichero, fortaleza, MURALLA_NORMAL);
    }
    for (int32_t i = 0; i < cuentas.enlaces && !fichero->HaFallado(); i++) {
        LeerEnlace(fichero, fortaleza, *mapa);
    }
    CSegmentosLeidos segmentos;
    for (int32_t i = 0; i < cuentas.segmentos && !fichero->HaFallado(); i++) {
        LeerSegmento(fichero, *mapa, &segmentos);
    }
    for (int32_t i = 0; i < cuentas.enlacesSegmentos && !fichero->HaFallado(); i++) {
        LeerEnlaceSegmentos(fichero, *mapa, segmentos);
    }
}

// A new fortress of the name and corners, already in the map's list; null when it cannot be
// made.
CFortaleza* CrearFortaleza(CMapaLogico* mapa, const char* nombre, const TVector2D& a,
                           const TVector2D& b) {
    CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    auto* fortaleza = new (std::nothrow) CFortaleza;
    if (!fortaleza) {
        return nullptr;
    }
    // The index is the list's length before the insertion: 0 for the first fortress, 2 for the
    // third.
    fortaleza->Init(mapa, fortalezas.DarNumElementos(), a, b);
    if (fortaleza->PonerNombre(nombre, static_cast<int>(std::strlen(nombre))) != 0 ||
        fortalezas.Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return nullptr;
    }
    return fortaleza;
}

void LeerFortaleza(CFicheroEscenario* fichero, CMapaLogico* mapa) {
    TCabeceraBloque cabecera;
    fichero->LeerCabecera(&cabecera);
    char nombre[kLongitudNombreFortaleza] = {};
    fichero->LeerNombre(nombre, sizeof nombre);
    const TVector2D a = fichero->LeerPunto2D();
    const TVector2D b = fichero->LeerPunto2D();
    CFortaleza* fortaleza = fichero->HaFallado() ? nullptr : CrearFortaleza(mapa, nombre, a, b);
    if (!fortaleza) {
        fichero->Fallar();
        return;
    }
    LeerContenido(fichero, fortaleza, mapa);
    fichero->SaltarFinBloque(cabecera);
}

}  // namespace

int LeerFicheroMurallas(CFicheroEscenario* fichero, CMapaLogico* mapa) {
    // Only a sized map releases its fortresses.
    if (!mapa->EstaInicializado()) {
        return 1;
    }
    const int32_t fortalezas = fichero->LeerCuenta(kTamMinimoFortaleza);
    for (int32_t i = 0; i < fortalezas && !fichero->HaFallado(); i++) {
        LeerFortaleza(fichero, mapa);
    }
    return ResultadoLectura(*fichero);
}
