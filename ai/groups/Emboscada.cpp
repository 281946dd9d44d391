#include "ai/groups/Emboscada.h"

#include <algorithm>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/IteradorEspiral.h"
#include "ai/analysis/MapaInfluencia.h"
#include "defs/DefFormacion.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace {

// A hiding cell is flat and passable: none of the slope flags nor FLAG_NOPASABLE.
constexpr uint32_t kMascaraEscondite = FLAG_NOPASABLE | FLAG_PENDIENTE1 | FLAG_PENDIENTE2 |
                                       FLAG_PENDIENTE3;
// A high-ground cell only needs to be flat.
constexpr uint32_t kMascaraAltura = FLAG_PENDIENTE1 | FLAG_PENDIENTE2 | FLAG_PENDIENTE3;
// The civilization's point test of a high-ground cell.
constexpr int32_t kModoPuntoCiv = 4;
// Squared route lengths: a troop reaches the place by path within the first, or by a straight
// walk while the last measure stays below the second.
constexpr float kRutaMaxima2 = 1225.0f;
constexpr float kLineaMaxima2 = 1600.0f;
// Path steps allowed beyond the party's radius.
constexpr uint32_t kPasosExtra = 3;

// What a party's searches share.
struct TBusquedaPartida {
    const TPeticionEmboscada* peticion = nullptr;
    const CMapaLogico* mapa = nullptr;
    const CLista<int32_t>* tropas = nullptr;
    float extension = 0.0f;
    bool grande = false;
    TVector2D centro;
    int32_t centroX = 0;
    int32_t centroZ = 0;
};

TVector2D CentroCasilla(int32_t x, int32_t z) {
    return CrearVector2D(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
}

// The influence map's value of the sector under the point; 0 outside its table.
float ValorInfluencia(const CMapaInfluencia& mapa, const TVector2D& punto) {
    const float paso = static_cast<float>(std::max(mapa.tamCelda, 1));
    const int columna = static_cast<int>((punto.x - static_cast<float>(mapa.origenX)) / paso);
    const int fila = static_cast<int>((punto.z - static_cast<float>(mapa.origenY)) / paso);
    return mapa.DarValor(columna, fila);
}

// Mean position of the live troops of the list; false when none lives.
bool CentroLista(CMundo* mundo, const CLista<int32_t>& tropas, TVector2D* centro) {
    TVector2D suma;
    int32_t cuenta = 0;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            suma = suma.Sumar(tropa->DarPosicion2D());
            ++cuenta;
        }
    }
    if (cuenta == 0) {
        return false;
    }
    *centro = suma.Escalar(1.0f / static_cast<float>(cuenta));
    return true;
}

// Whether every troop of the party can get to the point.
bool EsAlcanzable(const TBusquedaPartida& busqueda, const TVector2D& punto) {
    const TPeticionEmboscada& peticion = *busqueda.peticion;
    const float influencia = ValorInfluencia(*peticion.influencia, punto);
    if (influencia < 0.0f) {
        return false;
    }
    CBusquedaCamino caminos;
    (void)caminos.Init(busqueda.mapa);
    const auto radio = static_cast<int32_t>(busqueda.extension);
    CListaPuntos ruta;
    for (const auto* nodo = busqueda.tropas->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(peticion.mundo, nodo->elemento);
        if (!tropa) {
            return false;
        }
        TClaseMovimiento clase;
        (void)DarClaseMovimientoTropa(tropa, &clase);
        float medida = influencia;
        if (busqueda.mapa->EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                              clase.variante != 0)) {
            const bool hallada = caminos.BuscarCamino(
                tropa->DarPosicion2D(), punto, &ruta, clase.mascaraCasilla, clase.mascaraTerreno,
                clase.variante, static_cast<uint32_t>(radio) + kPasosExtra, nullptr,
                radio * radio);
            medida = LongitudCaminoCuadrado(&ruta);
            if (hallada && medida <= kRutaMaxima2) {
                continue;
            }
        }
        if (!(medida < kLineaMaxima2 &&
              busqueda.mapa->TrazarLinea(tropa->DarPosicion2D(), punto, clase, nullptr, false))) {
            return false;
        }
    }
    return true;
}

// The cell's own tests for a hiding place on the terrain type.
bool EsCasillaEscondite(const TBusquedaPartida& busqueda, int32_t x, int32_t z,
                        uint32_t terreno) {
    const uint32_t palabra = busqueda.mapa->DarPalabra(x, z, busqueda.grande);
    return DarTipoTerreno(palabra) == terreno && (palabra & kMascaraEscondite) == 0;
}

// A hiding cell whose whole square around it, inside the map, is a hiding cell too, and that
// the party reaches.
bool EsLugarEscondite(const TBusquedaPartida& busqueda, int32_t x, int32_t z, uint32_t terreno) {
    if (!EsCasillaEscondite(busqueda, x, z, terreno)) {
        return false;
    }
    const auto medioLado = static_cast<int32_t>(busqueda.extension * 0.5f + 0.5f);
    const int32_t ancho = busqueda.mapa->DarAncho();
    const int32_t alto = busqueda.mapa->DarAlto();
    for (int32_t cz = std::max(z - medioLado, 0); cz <= std::min(z + medioLado, alto - 1); ++cz) {
        for (int32_t cx = std::max(x - medioLado, 0); cx <= std::min(x + medioLado, ancho - 1);
             ++cx) {
            if (!EsCasillaEscondite(busqueda, cx, cz, terreno)) {
                return false;
            }
        }
    }
    // The path tests last: they cost the most.
    return EsAlcanzable(busqueda, CentroCasilla(x, z));
}

float AlturaCasilla(const TBusquedaPartida& busqueda, int32_t x, int32_t z) {
    const TVector2D centro = CentroCasilla(x, z);
    return busqueda.peticion->mundo->DarAlturasTerreno().DarAltura(centro.x, centro.z);
}

// A high-ground cell: inside the map, flat, allowed by the civilization and above the party's
// centre.
bool EsCasillaAlta(const TBusquedaPartida& busqueda, int32_t x, int32_t z) {
    if (x < 0 || z < 0 || x >= busqueda.mapa->DarAncho() || z >= busqueda.mapa->DarAlto()) {
        return false;
    }
    return (busqueda.mapa->DarPalabra(x, z, true) & kMascaraAltura) == 0 &&
           !PuntoBloqueadoCiv(busqueda.peticion->civilizacion, CentroCasilla(x, z),
                              busqueda.centro, kModoPuntoCiv) &&
           AlturaCasilla(busqueda, x, z) >
               AlturaCasilla(busqueda, busqueda.centroX, busqueda.centroZ);
}

// Accepted cells from the cell's neighbour on in one direction, at most tope.
int32_t Recorrido(const TBusquedaPartida& busqueda, int32_t x, int32_t z, int32_t dx, int32_t dz,
                  int32_t tope) {
    int32_t largo = 0;
    while (largo < tope && EsCasillaAlta(busqueda, x + dx * (largo + 1), z + dz * (largo + 1))) {
        ++largo;
    }
    return largo;
}

// A high-ground cell with room for the party around it, every cell of the room accepted and
// its centre reachable; the centre goes out.
bool EsLugarAlto(const TBusquedaPartida& busqueda, int32_t x, int32_t z, TVector2D* punto) {
    if (!EsCasillaAlta(busqueda, x, z)) {
        return false;
    }
    const auto tope = static_cast<int32_t>(busqueda.extension + 0.5f);
    const int32_t izquierda = Recorrido(busqueda, x, z, -1, 0, tope);
    const int32_t derecha = Recorrido(busqueda, x, z, 1, 0, tope);
    const int32_t abajo = Recorrido(busqueda, x, z, 0, -1, tope);
    const int32_t arriba = Recorrido(busqueda, x, z, 0, 1, tope);
    if (izquierda + derecha < 2 * tope || abajo + arriba < 2 * tope) {
        return false;
    }
    for (int32_t cz = z - abajo; cz <= z + arriba; ++cz) {
        for (int32_t cx = x - izquierda; cx <= x + derecha; ++cx) {
            if (!EsCasillaAlta(busqueda, cx, cz)) {
                return false;
            }
        }
    }
    const TVector2D centro = CrearVector2D(
        static_cast<float>(x - izquierda + x + derecha + 1) * 0.5f,
        static_cast<float>(z - abajo + z + arriba + 1) * 0.5f);
    if (!EsAlcanzable(busqueda, centro)) {
        return false;
    }
    *punto = centro;
    return true;
}

// The party's searches: its map, size and centre. False when no troop of it lives.
bool PrepararBusqueda(const TPeticionEmboscada& peticion, const CLista<int32_t>& tropas,
                      TBusquedaPartida* busqueda) {
    busqueda->peticion = &peticion;
    busqueda->tropas = &tropas;
    busqueda->mapa = &peticion.mundo->DarMapa();
    bool primera = true;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(peticion.mundo, nodo->elemento);
        if (!tropa) {
            continue;
        }
        if (primera) {
            busqueda->grande = EsTropaGrande(tropa);
            primera = false;
        }
        busqueda->extension = std::max(busqueda->extension, DarRadioTropa(tropa));
    }
    // A troop without formation slots answers the largest float: no party outgrows the map.
    busqueda->extension = std::min(
        busqueda->extension,
        static_cast<float>(std::max(busqueda->mapa->DarAncho(), busqueda->mapa->DarAlto())));
    if (primera || !CentroLista(peticion.mundo, tropas, &busqueda->centro)) {
        return false;
    }
    busqueda->centroX = static_cast<int32_t>(busqueda->centro.x);
    busqueda->centroZ = static_cast<int32_t>(busqueda->centro.z);
    return true;
}

// The spiral around the party's centre, out to twice the search radius, on the side away from
// the target; the first cell the test accepts gives the place.
template <class Prueba>
bool BuscarLugar(const TPeticionEmboscada& peticion, TPartidaEmboscada* partida, Prueba prueba) {
    TBusquedaPartida busqueda;
    if (!PrepararBusqueda(peticion, partida->tropas, &busqueda)) {
        return false;
    }
    const TVector2D haciaCentro = busqueda.centro.Diferencia(peticion.objetivo);
    const TVector2D lado = CrearVector2D(haciaCentro.z, -haciaCentro.x);
    const float ladoMaximo = std::min(
        peticion.radio * 2.0f,
        static_cast<float>(2 * std::max(busqueda.mapa->DarAncho(), busqueda.mapa->DarAlto())));
    CIteradorEspiral espiral;
    if (espiral.Init(busqueda.mapa->DarAncho(), busqueda.mapa->DarAlto(), busqueda.centroX,
                     busqueda.centroZ, 1, static_cast<uint32_t>(ladoMaximo)) != 0) {
        return false;
    }
    espiral.PonerDireccion(&lado, true);
    for (; !espiral.HaTerminado(); espiral.Siguiente()) {
        int32_t x = 0;
        int32_t z = 0;
        espiral.DarCasillaActual(&x, &z);
        if (prueba(busqueda, x, z, &partida->punto)) {
            partida->encontrada = true;
            break;
        }
    }
    espiral.End();
    return partida->encontrada;
}

bool BuscarEscondite(const TPeticionEmboscada& peticion, TPartidaEmboscada* partida,
                     uint32_t terreno) {
    return BuscarLugar(peticion, partida,
                       [terreno](const TBusquedaPartida& busqueda, int32_t x, int32_t z,
                                 TVector2D* punto) {
                           if (!EsLugarEscondite(busqueda, x, z, terreno)) {
                               return false;
                           }
                           *punto = CentroCasilla(x, z);
                           return true;
                       });
}

// The party's troops become the pool of the next split; the party is left empty.
void Vaciar(TPartidaEmboscada* partida, CMundo* mundo, CLista<int32_t>* pradera,
            CLista<int32_t>* general) {
    CLista<int32_t> pool;
    for (const auto* nodo = partida->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)pool.Anyadir(nodo->elemento);
    }
    partida->tropas.Vaciar();
    RepartirEmboscada(pool, mundo, nullptr, pradera, general);
}

}  // namespace

void RepartirEmboscada(const CLista<int32_t>& pool, CMundo* mundo, CLista<int32_t>* bosque,
                       CLista<int32_t>* pradera, CLista<int32_t>* general) {
    for (const auto* nodo = pool.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            continue;
        }
        const uint32_t bloqueos = DarMascaraTerrenoTropa(tropa);
        const CDefFormacion* formacion = tropa->DarFormacion();
        const bool praderaPermitida =
            (bloqueos & (1u << PRADERA)) == 0 &&
            !(formacion && (formacion->flags & FLAG_NO_EMBOSCADA_PRADERA) != 0);
        CLista<int32_t>* destino = general;
        if (bosque && (bloqueos & (1u << BOSQUE_CERRADO)) == 0) {
            destino = bosque;
        } else if (pradera && praderaPermitida) {
            destino = pradera;
        }
        if (destino) {
            (void)destino->Anyadir(nodo->elemento);
        }
    }
}

void ColocarEmboscada(const TPeticionEmboscada& peticion, TEmboscada* salida) {
    if (!salida) {
        return;
    }
    for (TPartidaEmboscada* partida : {&salida->bosque, &salida->pradera, &salida->general}) {
        partida->encontrada = false;
        partida->punto = TVector2D{};
        partida->tropas.Vaciar();
    }
    // A group without vision (a radius of -1) searches nowhere.
    if (!peticion.tropas || !peticion.mundo || !peticion.influencia ||
        !peticion.mundo->DarMapa().EstaInicializado() || !(peticion.radio > 0.0f)) {
        return;
    }
    RepartirEmboscada(*peticion.tropas, peticion.mundo, &salida->bosque.tropas,
                      &salida->pradera.tropas, &salida->general.tropas);
    if (salida->bosque.tropas.DarNumElementos() == 0) {
        return;
    }
    if (!BuscarEscondite(peticion, &salida->bosque, BOSQUE_CERRADO)) {
        Vaciar(&salida->bosque, peticion.mundo, &salida->pradera.tropas,
               &salida->general.tropas);
    }
    if (salida->pradera.tropas.DarNumElementos() > 0 &&
        !BuscarEscondite(peticion, &salida->pradera, PRADERA)) {
        Vaciar(&salida->pradera, peticion.mundo, nullptr, &salida->general.tropas);
    }
    if (salida->general.tropas.DarNumElementos() > 0) {
        (void)BuscarLugar(peticion, &salida->general, EsLugarAlto);
    }
}
