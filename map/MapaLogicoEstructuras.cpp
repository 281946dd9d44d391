// The structures placed on the logic map: the owned list, the typed lists kept for quick
// lookups, the lookups over them, and the terrain probes that structure placement and the AI use.
#include <cmath>
#include <cstring>

#include "base/Trigonometria.h"
#include "base/Geometria.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "structures/TorreDefensa.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// Squared distances that bound the scaffold lookups.
constexpr float kDistancia2AndamioCercano = 9.0f;
// The limits are squares because DistanciaPlano2 gives squared distances and no root is taken: 9
// is a reach of 3 units and 225 a reach of 15.
constexpr float kDistancia2AndamioTropa = 225.0f;
// From 16 upwards, neighbouring float values lie more than 1e-6 apart, so a match there means
// identical coordinates. Callers should pass a position as it was stored, not one worked out
// again.
constexpr float kToleranciaPosicion = 1e-6f;
// How far from a point the water orientation looks for deep water.
constexpr float kDistanciaSondeoAgua = 4.0f;
constexpr float kMedioPi = 1.5707964f;
// Keeps the results of DarPuntoBorde just inside the map: on a side of 100 the far edge gives
// 99.9, not 100.
constexpr float kMargenBorde = 0.1f;

// The first structure of the list whose position is the point within the tolerance on each axis.
CEstructura* EstructuraEnPosicion(const CVectorDinamico<CEstructura*>& lista,
                                  const TVector2D& punto) {
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        const TVector2D posicion = lista[i]->DarPosicion2D();
        if (std::fabs(posicion.x - punto.x) < kToleranciaPosicion &&
            std::fabs(posicion.z - punto.z) < kToleranciaPosicion) {
            return lista[i];
        }
    }
    return nullptr;
}

// Takes the first occurrence out, keeping the order; false when the item is not there.
template <class T>
bool QuitarPrimero(CVectorDinamico<T*>* lista, const void* elemento) {
    for (int i = 0; i < lista->DarNumElementos(); i++) {
        // Compares bare addresses, as elemento is a void pointer. The pointer passed in must
        // therefore have the same address as the T pointer in the list, which holds while T sits
        // at the start of the derived object.
        if ((*lista)[i] == elemento) {
            lista->QuitarEn(i);
            return true;
        }
    }
    return false;
}

// The nearest scaffold strictly between 0 and the squared limit; ties keep the earlier one.
// With filtrar, scaffolds that another civilization builds are left out.
CAndamio* AndamioMasCercano(const CVectorDinamico<CEstructura*>& andamios,
                            const TVector2D& punto, float limite2, bool filtrar,
                            const CCivilizacion* civilizacion) {
    CAndamio* mejor = nullptr;
    float mejorDistancia2 = limite2;
    for (int i = 0; i < andamios.DarNumElementos(); i++) {
        auto* andamio = static_cast<CAndamio*>(andamios[i]);
        float d2 = DistanciaPlano2(andamio->DarPosicion2D(), punto);
        // Both ends are excluded: a scaffold exactly on the point is ignored, and with a limit of
        // 9 one at distance 3 is too far. Since >= also rejects equals, the earlier of two ties
        // stays.
        if (d2 <= 0.0f || d2 >= mejorDistancia2) {
            continue;
        }
        // The test comes before mejorDistancia2 shrinks, so a near hostile scaffold cannot hide a
        // usable one farther away.
        if (filtrar && andamio->EsHostilPara(civilizacion)) {
            continue;
        }
        mejor = andamio;
        mejorDistancia2 = d2;
    }
    return mejor;
}

// The cell corner of the point, moved half a step along the direction (or against it).
TVector2D InicioCaminoAgua(const TVector2D& punto, const TVector2D& direccion,
                                  float sentido) {
    // The forward and backward starts lie one full step apart, so the two walks share no sample.
    // For point (5.7, 3.2) and direction (1, 0) they are (5.5, 3) and (4.5, 3).
    return CrearVector2D(std::trunc(punto.x) + sentido * 0.5f * direccion.x,
                         std::trunc(punto.z) + sentido * 0.5f * direccion.z);
}

bool EsBosque(uint8_t terreno) { return terreno == BOSQUE_LIGERO || terreno == BOSQUE_CERRADO; }

}  // namespace

// --- adding ---

int CMapaLogico::AnyadirEstructuraPropia(CEstructura* estructura) {
    // Insertar reports success with 0, but this method returns the new number of structures, which
    // is at least 1; callers must test for -1.
    if (estructuras.Insertar(estructura, -1) != 0) {
        return -1;
    }
    return estructuras.DarNumElementos();
}

int CMapaLogico::AnyadirATipada(CVectorDinamico<CEstructura*>* lista, CEstructura* estructura) {
    // The typed list comes first, so a failure here leaves the general list untouched.
    if (lista->Insertar(estructura, -1) != 0) {
        return -1;
    }
    return AnyadirEstructuraPropia(estructura);
}

int CMapaLogico::AnyadirPuente(CPuente* puente) { return AnyadirATipada(&puentes, puente); }
int CMapaLogico::AnyadirPueblo(CPueblo* pueblo) { return AnyadirATipada(&pueblos, pueblo); }
int CMapaLogico::AnyadirTorreDefensa(CTorreDefensa* torre) {
    return AnyadirATipada(&torresDefensa, torre);
}
int CMapaLogico::AnyadirAndamio(CAndamio* andamio) { return AnyadirATipada(&andamios, andamio); }
int CMapaLogico::AnyadirBarracon(CBarracon* barracon) {
    return AnyadirATipada(&barracones, barracon);
}

CFortaleza* CMapaLogico::DarFortaleza(int indice) const {
    return indice >= 0 && indice < fortalezas.DarNumElementos() ? fortalezas[indice] : nullptr;
}

// The fortress must accept the door before the general list takes it; a bad index or a refusal
// returns -1 with estructuras unchanged. AnyadirTejado and AnyadirEnganche follow the same order.
int CMapaLogico::AnyadirPuerta(int indiceFortaleza, CPuerta* puerta) {
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    if (!fortaleza || fortaleza->AnyadirPuerta(puerta) != 0) {
        return -1;
    }
    return AnyadirEstructuraPropia(puerta);
}

int CMapaLogico::AnyadirTejado(int indiceFortaleza, CTejado* tejado) {
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    if (!fortaleza || fortaleza->AnyadirTejado(tejado) != 0) {
        return -1;
    }
    return AnyadirEstructuraPropia(tejado);
}

int CMapaLogico::AnyadirEnganche(CEstructura* estructura, int indiceFortaleza) {
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    if (!fortaleza || fortaleza->AnyadirGancho(estructura) != 0) {
        return -1;
    }
    return AnyadirEstructuraPropia(estructura);
}

// --- removing ---

void CMapaLogico::QuitarPuente(CPuente* puente) {
    // The result is ignored on purpose of order, not of success: a bridge absent from puentes
    // still goes through RetirarEstructura, which does the part shared by all the kinds of
    // structure.
    QuitarPrimero(&puentes, puente);
    RetirarEstructura(puente);
}

void CMapaLogico::QuitarPueblo(CPueblo* pueblo) {
    QuitarPrimero(&pueblos, pueblo);
    RetirarEstructura(pueblo);
}

void CMapaLogico::QuitarTorreDefensa(CTorreDefensa* torre) {
    QuitarPrimero(&torresDefensa, torre);
    RetirarEstructura(torre);
}

void CMapaLogico::QuitarAndamio(CAndamio* andamio) {
    QuitarPrimero(&andamios, andamio);
    RetirarEstructura(andamio);
}

void CMapaLogico::QuitarBarracon(CBarracon* barracon) {
    QuitarPrimero(&barracones, barracon);
    RetirarEstructura(barracon);
}

void CMapaLogico::QuitarPuerta(CPuerta* puerta) {
    // A door may have no fortress; then only the shared removal is done.
    if (CFortaleza* fortaleza = puerta->DarFortaleza()) {
        QuitarPrimero(&fortaleza->puertas, puerta);
    }
    RetirarEstructura(puerta);
}

void CMapaLogico::QuitarTejado(CTejado* tejado) {
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        // The roof's fortress pointer is only compared, and the list's own pointer is the one
        // used, so a fortress that the map does not hold is left alone.
        if (fortalezas[i] == tejado->DarFortaleza()) {
            QuitarPrimero(&fortalezas[i]->tejados, tejado);
            break;
        }
    }
    RetirarEstructura(tejado);
}

void CMapaLogico::QuitarEnganche(CEstructura* estructura) {
    // A hooked structure knows no fortress of its own: the one that lists it lets it go.
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        if (QuitarPrimero(&fortalezas[i]->ganchos, estructura)) {
            break;
        }
    }
    RetirarEstructura(estructura);
}

// Undoes the links shared by all structures: obstacle, general list and sector. The structure must
// still be alive, because its obstacle id, handle and position are read here. Nothing in this
// method deletes it.
void CMapaLogico::RetirarEstructura(CEstructura* estructura) {
    int32_t idObstaculo = estructura->DarIdObstaculo();
    // A negative id means no obstacle. The world is asked first, so an id it does not know is not
    // unregistered; after unregistering, -1 stops a second attempt.
    if (idObstaculo >= 0 && mundo && mundo->BuscarObstaculo(idObstaculo)) {
        DesregistrarObstaculo(idObstaculo);
        estructura->PonerIdObstaculo(-1);
    }
    QuitarPrimero(&estructuras, estructura);
    QuitarEstructuraDeSector(estructura->DarHandle(), estructura->DarPosicion2D());
}

// --- lookups ---

CPuente* CMapaLogico::DarPuenteEnPunto(const TVector2D& punto) const {
    TCasilla casilla;
    if (!CasillaDePunto(punto, &casilla)) {
        return nullptr;
    }
    for (int i = 0; i < puentes.DarNumElementos(); i++) {
        auto* puente = static_cast<CPuente*>(puentes[i]);
        // The cell rectangle screens out bridges before the exact shape test. Where bridges
        // overlap, the one added earlier wins.
        if (puente->RectanguloContieneCasilla(casilla.x, casilla.y) &&
            puente->ContienePunto(punto)) {
            return puente;
        }
    }
    return nullptr;
}

CPuerta* CMapaLogico::DarPuertaEnPunto(const TVector2D& punto) const {
    TCasilla casilla;
    // The cell's FLAG_PUERTA gates the search through every fortress, so a door is found only
    // where the map word carries that flag, even if its shape contains the point.
    if (!ContienePunto(punto) || !CasillaDePunto(punto, &casilla) ||
        (DarPalabra(casilla.x, casilla.y, false) & FLAG_PUERTA) == 0) {
        return nullptr;
    }
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        const CVectorDinamico<CPuerta*>& puertas = fortalezas[i]->puertas;
        for (int j = 0; j < puertas.DarNumElementos(); j++) {
            if (puertas[j]->ContienePunto(punto)) {
                return puertas[j];
            }
        }
    }
    return nullptr;
}

float CMapaLogico::DarAlturaSuelo(const TVector2D& punto) const {
    // The terrain height, or 0 without a world, is the answer unless a bridge is found at the
    // point.
    float altura = mundo ? mundo->DarAlturasTerreno().DarAltura(punto.x, punto.z) : 0.0f;
    TCasilla casilla;
    if (!ContienePunto(punto) || !CasillaDePunto(punto, &casilla)) {
        return altura;
    }
    constexpr uint32_t kFlagsTablero = FLAG_ESTRUCTURA | FLAG_PUENTE | FLAG_ESTRUCTURA_PLANA;
    // Skips the bridge search on cells with none of these flags. Cells of other structures pass
    // this test too, but with no bridge there they still get the terrain height.
    if ((DarPalabra(casilla.x, casilla.y, false) & kFlagsTablero) == 0) {
        return altura;
    }
    const CPuente* puente = DarPuenteEnPunto(punto);
    return puente && puente->ContienePunto(punto) ? puente->DarAltura(punto) : altura;
}

float CMapaLogico::DarAlturaTerrenoCasilla(int x, int y) const {
    return mundo ? mundo->DarAlturasTerreno().DarAlturaCasilla(x, y) : 0.0f;
}

CAndamio* CMapaLogico::BuscarAndamioEnPosicion(const TVector2D& punto) const {
    // The downcast relies on andamios holding nothing but scaffolds, which AnyadirAndamio ensures
    // through its parameter type. The casts on puentes and pueblos rest on the same rule.
    return static_cast<CAndamio*>(EstructuraEnPosicion(andamios, punto));
}

CEstructura* CMapaLogico::BuscarEstructuraEnPosicion(const TVector2D& punto) const {
    return EstructuraEnPosicion(estructuras, punto);
}

CEstructura* CMapaLogico::DarEstructuraEnPunto(const TVector2D& punto) const {
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        if (estructuras[i]->OcupaCasillaDePunto(punto) && estructuras[i]->ContienePunto(punto)) {
            return estructuras[i];
        }
    }
    return nullptr;
}

CAndamio* CMapaLogico::DarAndamioCercano(const TVector2D& punto) const {
    return AndamioMasCercano(andamios, punto, kDistancia2AndamioCercano, false, nullptr);
}

CAndamio* CMapaLogico::DarAndamioParaTropa(int32_t handleTropa) const {
    CEnte* tropa = ResolverHandle(handleTropa);
    // The handle may no longer resolve, or may belong to another kind of entity; both cases give
    // null before any scaffold is examined.
    if (!tropa || tropa->DarTipo() != TIPO_TROPA) {
        return nullptr;
    }
    return AndamioMasCercano(andamios, tropa->DarPosicion2D(), kDistancia2AndamioTropa, true,
                             tropa->DarCivilizacion());
}

CPueblo* CMapaLogico::BuscarPuebloPorNombre(const char* nombre) const {
    if (!nombre) {
        return nullptr;
    }
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        const char* nombrePueblo = pueblos[i]->DarNombre();
        // The match is exact, including upper and lower case, and the first town with that name
        // wins. Towns without a name are passed over.
        if (nombrePueblo && std::strcmp(nombrePueblo, nombre) == 0) {
            return static_cast<CPueblo*>(pueblos[i]);
        }
    }
    return nullptr;
}

int32_t CMapaLogico::DarPuebloEnRadio(const TVector2D& punto, float radio2) const {
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        // Returns the first town in list order within reach, not the nearest. The radius comes
        // already squared and the limit is strict: radio2 = 100 accepts distances under 10.
        if (DistanciaPlano2(pueblos[i]->DarCentro(), punto) < radio2) {
            return pueblos[i]->DarHandle();
        }
    }
    return -1;
}

bool CMapaLogico::HayPuebloEnRadio(const TVector2D& punto, float radio2) const {
    return DarPuebloEnRadio(punto, radio2) != -1;
}

CPueblo* CMapaLogico::DarPuebloMasCercano(const TVector2D& punto) const {
    CPueblo* mejor = nullptr;
    float mejorDistancia2 = 0.0f;
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        float d2 = DistanciaPlano2(pueblos[i]->DarCentro(), punto);
        // The !mejor test accepts the first town at any distance, so null is returned only when
        // there are no towns; ties keep the earlier one.
        if (!mejor || d2 < mejorDistancia2) {
            mejor = static_cast<CPueblo*>(pueblos[i]);
            mejorDistancia2 = d2;
        }
    }
    return mejor;
}

// --- terrain probes ---

bool CMapaLogico::HayAguaProfunda(const TVector2D& punto) const {
    // The bounds test must come first: truncation turns -0.3 into 0, and a point off the map would
    // otherwise read an edge cell.
    return ContienePunto(punto) &&
           DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) == AGUA_PROFUNDA;
}

// Probes 4 units away on each axis; for (10, 20) these are x = 6 and 14, then z = 16 and 24. Water
// along x gives a quarter turn, otherwise the angle is 0. False is returned only when both axes
// have water, and the angle is written even then.
bool CMapaLogico::DarOrientacionAgua(const TVector2D& punto, float* angulo) const {
    bool aguaEnX = HayAguaProfunda(CrearVector2D(punto.x - kDistanciaSondeoAgua, punto.z)) ||
                   HayAguaProfunda(CrearVector2D(punto.x + kDistanciaSondeoAgua, punto.z));
    if (angulo) {
        *angulo = aguaEnX ? kMedioPi : 0.0f;
    }
    if (!aguaEnX) {
        return true;
    }
    return !HayAguaProfunda(CrearVector2D(punto.x, punto.z - kDistanciaSondeoAgua)) &&
           !HayAguaProfunda(CrearVector2D(punto.x, punto.z + kDistanciaSondeoAgua));
}

// Returns the number of water samples and leaves punto on the first sample that fails. With water
// in columns 5 to 8, starting at 5.5 with step 1 counts 4 and ends at 9.5. The step must not be
// zero, or a start in water would never end.
int CMapaLogico::CaminarAguaProfunda(TVector2D* punto, const TVector2D& paso) const {
    // A point off the map ends the walk, also one that truncates back onto the edge cells.
    int pasos = 0;
    while (ContienePunto(*punto) &&
           DarTipoTerreno(DarPalabra(static_cast<int>(punto->x), static_cast<int>(punto->z),
                                     false)) == AGUA_PROFUNDA) {
        pasos++;
        *punto = punto->Sumar(paso);
    }
    return pasos;
}

// Counts the water samples along the line through the point, both ways. The step has length 1, so
// along an axis the sum is the width in cells.
int CMapaLogico::ContarAguaProfunda(const TVector2D& punto, float angulo) const {
    TVector2D direccion = CrearVector2D(Coseno(angulo), Seno(angulo));
    TVector2D adelante = InicioCaminoAgua(punto, direccion, 1.0f);
    TVector2D atras = InicioCaminoAgua(punto, direccion, -1.0f);
    return CaminarAguaProfunda(&adelante, direccion) +
           CaminarAguaProfunda(&atras, direccion.Escalar(-1.0f));
}

TVector2D* CMapaLogico::DarCentroAgua(TVector2D* salida, const TVector2D& punto, float angulo,
                                      int* numero) const {
    // The forward walk is repeated below because the count does not give back where it ended, and
    // that end is needed to find the middle. With water in columns 3 to 8, x = 5.7 and angle 0, n
    // is 6 and q stops at 9.5; going back (6 + 1) / 2 = 3.5 gives 6, the middle of the water. With
    // n = 0, the result is the truncated point itself.
    int n = ContarAguaProfunda(punto, angulo);
    TVector2D direccion = CrearVector2D(Coseno(angulo), Seno(angulo));
    TVector2D q = InicioCaminoAgua(punto, direccion, 1.0f);
    CaminarAguaProfunda(&q, direccion);
    *salida = q.Diferencia(direccion.Escalar(static_cast<float>(n + 1) * 0.5f));
    if (numero) {
        *numero = n;
    }
    return salida;
}

bool CMapaLogico::BuscarBosqueCerca(const TVector2D& punto, int anillos,
                                    TVector2D* salida) const {
    if (!ContienePunto(punto)) {
        return false;
    }
    int px = static_cast<int>(punto.x);
    int py = static_cast<int>(punto.z);
    // The starting cell counts on its terrain alone; the flag tests below apply only to the
    // surrounding cells.
    if (EsBosque(DarTerreno(px, py))) {
        if (salida) {
            *salida = CrearVector2D(static_cast<float>(px), static_cast<float>(py));
        }
        return true;
    }
    // Each ring examines its whole square again; row 0 and column 0 are never examined.
    bool encontrado = false;
    // The limit is exclusive, so anillos = 1 examines just the starting cell. For k = 1 the square
    // covers px - 1 to px and the same in y, reaching one cell less on the high side.
    for (int k = 1; k < anillos && !encontrado; k++) {
        for (int y = py - k; y <= py + k - 1 && !encontrado; y++) {
            for (int x = px - k; x <= px + k - 1 && !encontrado; x++) {
                if (y <= 0 || y >= alto || x <= 0 || x >= ancho) {
                    continue;
                }
                uint32_t palabra = DarPalabra(x, y, false);
                encontrado = EsBosque(DarTerreno(x, y)) && (palabra & FLAG_PLANO) != 0 &&
                             (palabra & FLAG_NOPASABLE) == 0;
                // Written for each examined cell, and the loops stop at the first match, so it
                // holds the forest cell on success. Read it only when the method returns true.
                if (salida) {
                    *salida = CrearVector2D(static_cast<float>(x), static_cast<float>(y));
                }
            }
        }
    }
    return encontrado;
}

// Moves the point to the nearest edge by changing one coordinate. On a 100 by 100 map, (30, 80) is
// 30 from the left and 20 from the far z edge, so it becomes (30, 99.9).
TVector2D* CMapaLogico::DarPuntoBorde(TVector2D* salida, const TVector2D& punto) const {
    int mitadAncho = ancho / 2;
    int mitadAlto = alto / 2;
    bool izquierda = punto.x < static_cast<float>(mitadAncho);
    bool arriba = punto.z < static_cast<float>(mitadAlto);
    float dx = izquierda ? punto.x : static_cast<float>(ancho) - punto.x;
    float dz = arriba ? punto.z : static_cast<float>(alto) - punto.z;
    *salida = punto;
    // On a tie the z edge is chosen.
    if (dx >= dz) {
        salida->z = arriba ? kMargenBorde : static_cast<float>(alto) - kMargenBorde;
    } else {
        salida->x = izquierda ? kMargenBorde : static_cast<float>(ancho) - kMargenBorde;
    }
    return salida;
}
