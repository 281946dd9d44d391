// The logic map's block of a saved game, the linking of barracks to their fortresses at mission
// load, and the small placement routines that the planner, movement, the AI and the orders use.
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "defs/DefUnidad.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Fortaleza.h"
#include "map/ListaRefsEstructura.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Estructura.h"
#include "structures/FabricaEstructuras.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "structures/TorreDefensa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// ResolverRefEstructura accepts class codes from 0 up to and including this one.
constexpr int32_t kCodigoClaseMaximo = 10;
// Valid modes run from 0 to 3; SerializarModoDepuracion fails on anything else.
constexpr int32_t kNumModosDepuracion = 4;
// What an occupant of a wall keeps between itself and a point moved past it.
constexpr float kHolguraOcupante2 = 0.04f;
// Extra gap added to the displacement in ApartarPuntoDeOcupantes, on top of the occupant's half
// size and the mover's radius.
constexpr float kHolguraApartar = 0.2f;
// A pass that shifts a point by no more than this on both axes counts as no movement, which is
// what ends the loop in DarPuestoEnMuralla.
constexpr float kToleranciaMovimiento = 0.000001f;
constexpr float kRadioPuenteCasilla = 1.0f;
// Limit on the sum of the x and z offsets, not on the straight distance.
constexpr float kDistanciaPuenteCasilla = 2.0f;
constexpr float kDistanciaFrenteMuralla = 3.2f;
// Two cells each way gives a 5 x 5 block, so 24 candidates once the starting cell is left out.
constexpr int kAlcanceVecinas = 2;

// One owned structure: a presence byte, its class code and its own block. Loading makes it
// through the factory; a class code the factory does not know fails with 1. The loaded object
// is handed back in *estructura (null when absent or on failure).
void SerializarObjetoPorClase(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado, CEstructura** estructura) {
    // An earlier failure makes this a no-op, so callers can chain calls and look at the result
    // afterwards.
    if (*resultado != 0) {
        return;
    }
    // When writing, the pointer decides the flag. When loading, the caller passes null and the
    // flag read from the file replaces this value.
    bool presente = *estructura != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (!presente) {
        return;
    }
    // The -1 only fills the variable until loading overwrites it with the stored code.
    int32_t codigo = archivo->Escribiendo() ? (*estructura)->DarCodigoClase() : -1;
    SerializarSiOk32(archivo, contexto, resultado, &codigo);
    if (*resultado != 0) {
        return;
    }
    // The object has to exist before its block can be read, because the block is read by the
    // object's own Serializar.
    if (!archivo->Escribiendo()) {
        *estructura = CrearEstructuraPorTipo(codigo);
        if (!*estructura) {
            *resultado = 1;
            return;
        }
    }
    *resultado = (*estructura)->Serializar(archivo, contexto);
    // A half-loaded structure is freed here and the caller sees null. When writing, the object
    // still belongs to the map and must survive the failure.
    if (*resultado != 0 && !archivo->Escribiendo()) {
        delete *estructura;
        *estructura = nullptr;
    }
}

// The size terms of an occupant of a wall: its squared extent and half size z, from its
// structure or unit definition; none without one.
void DarTerminosOcupante(const CEnte* ente, float* extension2, float* mitadZ) {
    *extension2 = 0.0f;
    *mitadZ = 0.0f;
    // Structures are tried first, then troops. Any other entity, or one without a definition,
    // keeps both terms at zero and so counts as a point.
    if (const CEstructura* estructura = ente->ComoEstructura()) {
        if (const TDefEstructura* def = estructura->DarDefEstructura()) {
            *mitadZ = def->anchoRodeoY;
            *extension2 = def->DarRadioRodeo2();
        }
    } else if (ente->DarTipo() == TIPO_TROPA && ente->DarDefinicion()) {
        // The cast depends on the TIPO_TROPA test above: only a troop's definition is read as a
        // TDefUnidad.
        const auto* def = static_cast<const TDefUnidad*>(ente->DarDefinicion());
        *mitadZ = def->radioRodeoY;
        *extension2 = def->DarRadioRodeo2();
    }
}

}  // namespace

// Turns a saved pair of class code and handle back into a live structure. A missing world, handle
// -1, a code outside the range, an unknown handle, an entity that is no structure or a class
// mismatch all give null.
CEstructura* ResolverRefEstructura(int32_t codigo, int32_t handle, CMundo* mundo) {
    if (!mundo || handle == -1 || codigo < 0 || codigo > kCodigoClaseMaximo) {
        return nullptr;
    }
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(handle);
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    // The class code must be the structure's own, so that each list holds what it claims.
    return estructura && estructura->DarCodigoClase() == codigo ? estructura : nullptr;
}

// The order of the five lists is the file layout, shared by reading and writing, so a change here
// makes existing saves unreadable. Returns 0 on success.
int TSectorMapa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    CVectorDinamico<int32_t>* listas[] = {&critters, &unidades, &tropas, &obstaculos,
                                          &estructuras};
    for (CVectorDinamico<int32_t>* lista : listas) {
        SerializarVectorEnteros(archivo, contexto, &resultado, lista);
    }
    // The closing call is made only when all the lists went through, and its own status then
    // becomes the result.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the saved block ---

int CMapaLogico::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // Set before any part is serialized, so the context already knows the map when the structures
    // and fortresses use it.
    contexto->PonerContenedor(this);
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSectores(archivo, contexto, &resultado);
    SerializarModoDepuracion(archivo, &resultado);
    // Must come before the typed lists and the fortresses: when loading, this step empties those
    // lists and frees the old structures, so anything filled earlier would be lost.
    SerializarEstructurasPropias(archivo, contexto, &resultado);
    struct TListaTipada {
        CVectorDinamico<CEstructura*>* lista;
        int32_t codigo;
    };
    // The rows are stored in this order, and each list travels with the class code its entries
    // must have.
    const TListaTipada tipadas[] = {{&pueblos, kCodigoClasePueblo},
                                    {&puentes, kCodigoClasePuente},
                                    {&torresDefensa, kCodigoClaseTorreDefensa},
                                    {&andamios, kCodigoClaseAndamio},
                                    {&barracones, kCodigoClaseBarracon}};
    for (const TListaTipada& tipada : tipadas) {
        SerializarListaEstructuras(archivo, contexto, &resultado, tipada.lista, tipada.codigo);
    }
    SerializarFortalezas(archivo, contexto, &resultado);
    // Waits for the fortress blocks, since the tower records and their accesses come from there. A
    // failed load skips it.
    if (resultado == 0 && !archivo->Escribiendo()) {
        EngancharTorresCargadas();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void CMapaLogico::SerializarSectores(CArchivo* archivo, CContextoSerializacion* contexto,
                                     int* resultado) {
    // Loading reads into these copies, so the table's own dimensions stay untouched until the
    // check below has passed.
    int32_t numFilas = sectores.filas;
    int32_t numColumnas = sectores.columnas;
    SerializarSiOk32(archivo, contexto, resultado, &numFilas);
    SerializarSiOk32(archivo, contexto, resultado, &numColumnas);
    if (*resultado != 0) {
        return;
    }
    if (!archivo->Escribiendo()) {
        // The table must fit the map's own grid of sectors: the queries walk it by that grid.
        if (numFilas != sectoresAlto || numColumnas != sectoresAncho ||
            CrearSectores(numFilas, numColumnas) != 0) {
            *resultado = 1;
            return;
        }
    }
    // Sectors are stored row by row, and both loops stop at the first one that fails.
    for (int fila = 0; fila < numFilas && *resultado == 0; fila++) {
        for (int columna = 0; columna < numColumnas && *resultado == 0; columna++) {
            *resultado = sectores.punteroFilas[fila][columna].Serializar(archivo, contexto);
        }
    }
}

// The mode is stored between two marks. The range check also applies when writing, so a mode of 4
// or -1 fails the save as well as the load.
void CMapaLogico::SerializarModoDepuracion(CArchivo* archivo, int* resultado) {
    if (*resultado != 0) {
        return;
    }
    // Working on a copy keeps the current mode when the block is rejected.
    int32_t modo = modoDepuracion;
    if (archivo->SerializarMarca() != 0 || archivo->SerializarEntero32(&modo) != 0 ||
        archivo->SerializarMarca() != 0 || modo < 0 || modo >= kNumModosDepuracion) {
        *resultado = 1;
        return;
    }
    modoDepuracion = modo;
}

// This is the list that owns the structures. It stores a count and then one entry per slot, each
// through SerializarObjetoPorClase.
void CMapaLogico::SerializarEstructurasPropias(CArchivo* archivo,
                                               CContextoSerializacion* contexto,
                                               int* resultado) {
    if (*resultado != 0) {
        return;
    }
    int32_t cuenta = estructuras.DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    // The old structures go only after the count has been read, so a failure in the count leaves
    // them in place.
    if (!archivo->Escribiendo()) {
        SoltarEstructurasParaCarga();
        if (estructuras.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            *resultado = 1;
            return;
        }
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        // Loading starts each entry from null, which SerializarObjetoPorClase replaces with the
        // new object.
        CEstructura* estructura = archivo->Escribiendo() ? estructuras[i] : nullptr;
        SerializarObjetoPorClase(archivo, contexto, resultado, &estructura);
        // An entry stored as absent adds nothing when loading, so the list can end up shorter than
        // the count.
        if (archivo->Escribiendo() || !estructura) {
            continue;
        }
        // A structure that the list did not take has no other owner yet, so it is freed here
        // before the load fails.
        if (estructuras.Insertar(estructura, -1) != 0) {
            delete estructura;
            *resultado = 1;
        }
    }
}

void CMapaLogico::SoltarEstructurasParaCarga() {
    // The loaded block brings every list back; nothing may point at the structures freed here.
    CVectorDinamico<CEstructura*>* tipadas[] = {&pueblos, &puentes, &torresDefensa, &andamios,
                                                 &barracones};
    for (CVectorDinamico<CEstructura*>* lista : tipadas) {
        lista->End();
    }
    // The fortresses themselves stay, and so do their walls and docked towers; only their four
    // lists of structures are emptied. LiberarEstructuras has to come after this.
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        fortalezas[i]->ganchos.End();
        fortalezas[i]->tejados.End();
        fortalezas[i]->puertas.End();
        fortalezas[i]->barracones.End();
    }
    LiberarEstructuras();
}

// No count is stored: loading fills the fortresses that already exist, in their order, so the map
// must hold the same ones as when it was saved.
void CMapaLogico::SerializarFortalezas(CArchivo* archivo, CContextoSerializacion* contexto,
                                       int* resultado) {
    for (int i = 0; i < fortalezas.DarNumElementos() && *resultado == 0; i++) {
        *resultado = fortalezas[i]->Serializar(archivo, contexto);
    }
}

// Gives the access of each docked tower back to the wall section it names, after loading. The
// section is looked up by id within the same fortress f.
void CMapaLogico::EngancharTorresCargadas() {
    for (int f = 0; f < fortalezas.DarNumElementos(); f++) {
        const CVectorDinamico<TEngancheTorre*>& torres = fortalezas[f]->torres;
        for (int t = 0; t < torres.DarNumElementos(); t++) {
            TAccesoMuralla* acceso = torres[t]->acceso;
            // An access whose section this fortress lacks stays with its tower record.
            if (acceso && acceso->muralla) {
                (void)AnyadirAccesoASeccion(f, acceso->muralla->id, acceso);
            }
        }
    }
}

// --- mission load ---

void CMapaLogico::AsignarCuartelesAFortalezas() {
    // Links each barracks to the first fortress that contains its position. Barracks outside every
    // fortress stay unlinked.
    for (int i = 0; i < barracones.DarNumElementos(); i++) {
        auto* barracon = static_cast<CBarracon*>(barracones[i]);
        // The fortress does not own its barracks: one that found no room stays outside it.
        if (CFortaleza* fortaleza = DarFortalezaEnPunto(barracon->DarPosicion2D())) {
            (void)fortaleza->AnyadirBarracon(barracon);
        }
    }
}

// --- placement routines ---

bool CMapaLogico::ApartarPuntoDeOcupantes(TVector2D* punto, float radio2, float angulo,
                                          const CListaEntes* ocupantes, const CMuralla* muralla,
                                          const CTropa* saltar) const {
    // Goes once through the occupants and moves the point past each one that is too near. Each
    // test uses the point as already moved, so the order of the list affects the outcome. The
    // caller repeats the pass until it returns false.
    const TVector2D inicio = *punto;
    for (auto* nodo = ocupantes->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* ente = nodo->elemento;
        if (!ente) {
            continue;
        }
        float extension2 = 0.0f;
        float mitadZ = 0.0f;
        DarTerminosOcupante(ente, &extension2, &mitadZ);
        // All terms are squared: radio2 0.25 and extension2 1.0 give 1.29, so an occupant nearer
        // than about 1.14 counts as close.
        float limite = radio2 + extension2 + kHolguraOcupante2;
        TVector2D posicion = ente->DarPosicion2D();
        bool cerca = posicion.Diferencia(*punto).ModuloCuadrado() < limite;
        if (muralla && muralla->TieneTresUniones()) {
            // At a three-way joint the occupant's own heading decides the way along the wall.
            angulo = ente->DarAngulo();
            TVector3 centro = muralla->DarCentro();
            TVector2D frente =
                CrearVector2D(centro.x - Coseno(angulo), centro.z - Seno(angulo));
            // At such a joint an occupant also counts when it is near the point one unit back from
            // the section's centre along its heading, even if it is far from the moving point.
            cerca = cerca || posicion.Diferencia(frente).ModuloCuadrado() < limite;
        }
        // Keeps the troop being placed from pushing itself away when it is among the occupants.
        const CEnte* comoTropa = ente->DarTipo() == TIPO_TROPA ? ente : nullptr;
        if (!cerca || comoTropa == saltar) {
            continue;
        }
        float s = Seno(angulo);
        float c = Coseno(angulo);
        // With mitadZ 1.0 and radio2 0.25 this is 1.0 + 0.5 + 0.2 = 1.7.
        float h = mitadZ + std::sqrt(radio2) + kHolguraApartar;
        // With angle 0 the sine is 0 and the cosine 1, so x stays and z becomes the occupant's z
        // plus h. With h 1.7, a point at (10, 5) and an occupant at (10.2, 5.5) give (10, 7.2).
        punto->x = std::fabs(c * punto->x) + std::fabs(s * posicion.x) + s * h;
        punto->z = std::fabs(s * punto->z) + std::fabs(c * posicion.z) + c * h;
    }
    // Compares with the start of the pass, so the answer is about the net movement and not about
    // single pushes.
    return std::fabs(punto->x - inicio.x) > kToleranciaMovimiento ||
           std::fabs(punto->z - inicio.z) > kToleranciaMovimiento;
}

// Picks, among the passable cells up to two steps away, the one nearest to the target, and returns
// its centre. From cell (10, 10) towards (20, 10), cell (12, 10) wins with 64; if it is blocked,
// (12, 9) wins with 65.
TVector2D* CMapaLogico::DarCasillaTransitableVecina(TVector2D* salida, const TVector2D& punto,
                                                    const TVector2D& objetivo, int palabra,
                                                    uint32_t mascaraCasilla,
                                                    uint32_t mascaraTerreno) const {
    TCasilla inicio{0, 0};
    TCasilla meta{0, 0};
    CasillaDePunto(punto, &inicio);
    CasillaDePunto(objetivo, &meta);
    // Stays the answer when no neighbour is passable, so the result is then the centre of the
    // starting cell.
    TCasilla mejor = inicio;
    // Negative means no candidate yet; 0 is a real distance, when a neighbour is the target cell
    // itself.
    int64_t mejorDistancia2 = -1;
    for (int dy = -kAlcanceVecinas; dy <= kAlcanceVecinas; dy++) {
        for (int dx = -kAlcanceVecinas; dx <= kAlcanceVecinas; dx++) {
            TCasilla c{inicio.x + dx, inicio.y + dy};
            if ((dx == 0 && dy == 0) ||
                !EsCasillaTransitable(c.x, c.y, mascaraCasilla, mascaraTerreno, palabra != 0)) {
                continue;
            }
            // Differences and squares are taken in 64 bits so that distant cells cannot overflow.
            int64_t ex = static_cast<int64_t>(c.x) - meta.x;
            int64_t ey = static_cast<int64_t>(c.y) - meta.y;
            int64_t distancia2 = ex * ex + ey * ey;
            // The strict comparison keeps the first of equal candidates, the one with the lower y
            // and then the lower x.
            if (mejorDistancia2 < 0 || distancia2 < mejorDistancia2) {
                mejor = c;
                mejorDistancia2 = distancia2;
            }
        }
    }
    *salida = CrearVector2D(static_cast<float>(mejor.x) + 0.5f, static_cast<float>(mejor.y) + 0.5f);
    return salida;
}

// The return value and the handle answer different questions. A bridge gives true and its handle,
// scaffolding that builds a bridge gives false but still its handle, and anything else gives false
// and -1.
bool CMapaLogico::DarPuenteEnCasilla(const TCasilla& casilla, int civilizacion,
                                     int32_t* handle) const {
    *handle = -1;
    CListaEntes cercanas;
    BuscarEstructurasEnRadioCasilla(casilla, &cercanas, civilizacion, kRadioPuenteCasilla);
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = nodo->elemento;
        TVector2D posicion = ente->DarPosicion2D();
        // Measured from the cell's integer corner. For cell (5, 5), a structure at (6.5, 5.4)
        // gives 1.9 and is taken, while one at (6.5, 5.6) gives 2.1 and is passed over.
        if (std::fabs(posicion.x - static_cast<float>(casilla.x)) +
                std::fabs(posicion.z - static_cast<float>(casilla.y)) >
            kDistanciaPuenteCasilla) {
            continue;
        }
        // Only the first structure that close answers.
        const CEstructura* estructura = ente->ComoEstructura();
        int32_t codigo = estructura->DarCodigoClase();
        bool puente = codigo == kCodigoClasePuente;
        // The class code is tested first because the cast is valid only for scaffolding.
        bool andamioDePuente = codigo == kCodigoClaseAndamio &&
                               static_cast<const CAndamio*>(estructura)->ConstruyePuente();
        if (puente || andamioDePuente) {
            *handle = ente->DarHandle();
        }
        return puente;
    }
    return false;
}

// An empty list gives false. The list itself must exist.
bool CMapaLogico::HayPuntoEnRadio(const TVector2D& punto, const CLista<TVector2D>* puntos,
                                  float radio) {
    for (auto* nodo = puntos->DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Compares squares and excludes the edge: with radius 2, an offset of (1, 1) gives 2 and
        // counts, but (2, 0) gives 4 and does not.
        if (radio * radio > nodo->elemento.Diferencia(punto).ModuloCuadrado()) {
            return true;
        }
    }
    return false;
}

float CMapaLogico::DarDistanciaFrenteMuralla() { return kDistanciaFrenteMuralla; }

// Counts a village only when both it and its visible garrison belong to the civilization, so one
// without a garrison, or held by another side's troops, is left out.
int CMapaLogico::ContarPueblosConGuarnicion(const CCivilizacion* civilizacion) const {
    int cuenta = 0;
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        const auto* pueblo = static_cast<const CPueblo*>(pueblos[i]);
        const CEstructura* guarnicion = pueblo->DarGuarnicionVisible(-1);
        if (pueblo->DarCivilizacion() == civilizacion && guarnicion &&
            guarnicion->DarCivilizacion() == civilizacion) {
            cuenta++;
        }
    }
    return cuenta;
}
