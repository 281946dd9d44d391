// The fog of war of one civilization: how a viewer (a troop, a lit zone, a blinding zone or an AI
// probe) reveals the cells it sees into the side's visibility map and onto the terrain the map
// drives, how that vision is withdrawn, the side's lit zones and the line-of-sight test.
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <new>

#include "base/Texto.h"
#include "map/MapaLogico.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/TablaSombras.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// A cell this much higher than the viewer hides itself and what lies behind it.
constexpr float kAlturaQueTapa = 0.8f;
// A withdrawn cell fades this long when the caller gives no value.
constexpr uint8_t kFadePorDefecto = 2;
// A lit zone removed by name or place fades this long.
constexpr int32_t kFadeZonaQuitada = 1;
// Radius around a blinding zone's centre within which hostile troops look again.
constexpr float kRadioRevisionHostiles = 30.0f;
// Two lit zones lie at one centre when each coordinate is this close.
constexpr float kToleranciaCentro = 0.000001f;
constexpr int kCapacidadCeldas = 32;
// Room a zone name keeps, terminator included: what a save holds of it.
constexpr size_t kNombreZonaGuardado = 256;

// The four quadrants in the order the walk visits them: the columns' then the rows' direction.
constexpr int kCuadrantes[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

void Vaciar(CVectorDinamico<int32_t>* celdas) {
    // An empty vector takes no block, so this cannot fail.
    (void)celdas->Init(0, kPasoVectorDinamico);
}

// Out of memory a cell is only left out of the list: the map counted it all the same.
void Anotar(CVectorDinamico<int32_t>* celdas, int x, int z) {
    if (celdas) {
        (void)celdas->Insertar(EmpaquetarCelda(x, z), -1);
    }
}

bool Depuracion(const CMundo* mundo, uint32_t bit) {
    return mundo && FlagDepuracion(mundo->DarPalabraDepuracion(), bit);
}

// The gate's open state as the side knows it: a side of no player, or one the gate keeps no
// memory for, reads the gate's own state.
bool PuertaAbiertaPara(const CPuerta* puerta, const CCivilizacion& civilizacion) {
    const int jugador = civilizacion.DarJugador();
    if (jugador < 0 || !puerta->DarVista(jugador)) {
        return puerta->EstaAbierta();
    }
    return puerta->EstaAbiertaPara(jugador);
}

// The gate and marked-wall rules that the field of view and the line of sight share. A cell
// outside the map has no flags.
bool MurallaOPuertaTapa(const CMapaLogico& mapa, const CCivilizacion& civilizacion, int x, int z,
                        uint32_t tipo, uint32_t flags) {
    if (!mapa.ContieneCasilla(x, z)) {
        return false;
    }
    const uint32_t palabra = mapa.DarPalabra(x, z, false);
    if ((palabra & FLAG_PUERTA) != 0) {
        const CPuerta* puerta =
            mapa.DarPuertaEnPunto(TVector2D{static_cast<float>(x), static_cast<float>(z)});
        return puerta && !PuertaAbiertaPara(puerta, civilizacion);
    }
    return (flags & kVisionSobreMuralla) == 0 && (palabra & FLAG_MURALLA_IMPASABLE) != 0 &&
           tipo == MURALLA;
}

// One call of the field of view: the viewer, the side's map, the scratch window and the lists.
class CCampoVision {
public:
    CCampoVision(const CCivilizacion& nuevaCivilizacion, CMundo* nuevoMundo, uint32_t nuevasFlags,
                 CVectorDinamico<int32_t>* nuevasCeldas, CVectorDinamico<int32_t>* nuevasOcultas)
        : civilizacion(nuevaCivilizacion), mundo(nuevoMundo), mapa(nuevoMundo->DarMapa()),
          visibilidad(nuevaCivilizacion.DarMapaVisibilidad()),
          ventana(nuevoMundo->DarRejillaVision()), flags(nuevasFlags), nuevas(nuevasCeldas),
          ocultas(nuevasOcultas) {}

    void Revelar(const TVector3& punto, int32_t nuevoRadio);

private:
    bool Vuela() const { return (flags & kVisionVuela) != 0; }
    uint32_t TipoEn(int x, int z) const { return mapa.ContieneCasilla(x, z) ? mapa.DarTerreno(x, z) : 0; }
    // One record mirrored into one quadrant. True when its cell lies out of reach.
    bool Visitar(const TRegistroSombra& registro, int sx, int sz);
    // Whether the cell blocks the view; *forestal tells a forest viewer's forest cell that it
    // may see.
    bool Tapa(const TRegistroSombra& registro, int sx, int sz, int x, int z, float d,
              bool* forestal) const;
    void MarcarSombra(const TRegistroSombra& registro, int sx, int sz);
    // A cell seen: a flyer sees a closed forest's canopy, not what it hides.
    void Ver(int x, int z, uint32_t tipo);
    // Counted (with kVisionContar), shown (with kVisionTerreno besides) and listed.
    void Contar(int x, int z);
    // Shown on the terrain without being counted, and listed as such.
    void MostrarSinContar(int x, int z);
    void MostrarEnTerreno(int x, int z);
    uint8_t& Ventana(int dx, int dz) {
        return ventana[kMedioLadoVentanaVision - dz][kMedioLadoVentanaVision + dx];
    }

    const CCivilizacion& civilizacion;
    CMundo* mundo;
    const CMapaLogico& mapa;
    CMapaVisibilidad* visibilidad;
    CMatriz2D<uint8_t>& ventana;
    uint32_t flags;
    CVectorDinamico<int32_t>* nuevas;
    CVectorDinamico<int32_t>* ocultas;
    int x0 = 0;
    int z0 = 0;
    float altura = 0.0f;
    int32_t radio = 0;
    uint32_t tipoVisor = 0;
};

void CCampoVision::Revelar(const TVector3& punto, int32_t nuevoRadio) {
    x0 = static_cast<int>(punto.x);
    z0 = static_cast<int>(punto.z);
    altura = punto.y;
    radio = nuevoRadio;
    tipoVisor = mapa.DarTerreno(x0, z0);
    const bool cegado = mundo->EnZonaCegadoraAjena(civilizacion.DarIndice(), x0, z0);
    Vaciar(nuevas);
    std::memset(ventana.DarElementos(), 0,
                static_cast<size_t>(ventana.DarFilas()) * static_cast<size_t>(ventana.DarColumnas()));
    if (tipoVisor == BOSQUE_CERRADO && Vuela()) {
        MostrarSinContar(x0, z0);
    } else {
        Contar(x0, z0);
    }
    if (cegado) {
        return;
    }
    const CTablaSombras& tabla = CTablaSombras::Dar();
    int indice = 0;
    while (indice < tabla.DarNumRegistros()) {
        const TRegistroSombra& registro = tabla.DarRegistro(indice);
        bool fueraDeAlcance = false;
        for (const auto& cuadrante : kCuadrantes) {
            fueraDeAlcance |= Visitar(registro, cuadrante[0], cuadrante[1]);
        }
        indice = fueraDeAlcance ? CTablaSombras::PrimerRegistroDeFila(registro.fila + 1)
                                : indice + 1;
    }
}

bool CCampoVision::Visitar(const TRegistroSombra& registro, int sx, int sz) {
    const int dx = sx * registro.columna;
    const int dz = sz * registro.fila;
    const int x = x0 + dx;
    const int z = z0 + dz;
    if (Ventana(dx, dz) != 0 || !mapa.ContieneCasilla(x, z)) {
        return false;
    }
    // A viewer above the cell sees farther; a cell above the viewer is reached sooner.
    const float d = mundo->DarAlturasTerreno().DarAlturaCasilla(x, z) - altura;
    if (static_cast<int32_t>(static_cast<float>(radio) - d) < registro.distancia) {
        Ventana(dx, dz) = 1;
        return true;
    }
    const uint32_t tipo = mapa.DarTerreno(x, z);
    bool forestal = false;
    if (Tapa(registro, sx, sz, x, z, d, &forestal)) {
        MarcarSombra(registro, sx, sz);
        // A wall or a gate hides what lies behind it, not itself.
        if (tipo == MURALLA || (mapa.DarPalabra(x, z, false) & FLAG_PUERTA) != 0) {
            Ver(x, z, tipo);
        }
    } else if (forestal) {
        Contar(x, z);
    } else {
        Ver(x, z, tipo);
    }
    Ventana(dx, dz) = 1;
    return false;
}

bool CCampoVision::Tapa(const TRegistroSombra& registro, int sx, int sz, int x, int z, float d,
                        bool* forestal) const {
    const uint32_t tipo = mapa.DarTerreno(x, z);
    const bool bosque = tipo == BOSQUE_CERRADO;
    if (bosque && tipoVisor == BOSQUE_CERRADO && !Vuela()) {
        // Inside a forest a viewer sees along it half its radius, and never past a forest cell
        // whose line of sight already left the forest.
        const uint32_t tipoReferencia = TipoEn(x0 + sx * registro.referenciaColumna,
                                               z0 + sz * registro.referenciaFila);
        *forestal = radio / 2 > registro.distancia && tipoReferencia == BOSQUE_CERRADO;
        return !*forestal;
    }
    if (d >= kAlturaQueTapa) {
        return true;
    }
    // A closed forest hides what is inside it from those outside.
    if ((flags & (kVisionBosques | kVisionVuela)) == 0 && bosque && tipoVisor != BOSQUE_CERRADO) {
        return true;
    }
    return MurallaOPuertaTapa(mapa, civilizacion, x, z, tipo, flags);
}

void CCampoVision::MarcarSombra(const TRegistroSombra& registro, int sx, int sz) {
    for (int fila = 0; fila < registro.numFilas; fila++) {
        const int dz = sz * (registro.primeraFila - fila);
        const int desde = static_cast<int8_t>(registro.tramos[2 * fila]);
        const int longitud = registro.tramos[2 * fila + 1];
        for (int columna = desde; columna <= desde + longitud; columna++) {
            Ventana(sx * columna, dz) = 1;
        }
    }
}

void CCampoVision::Ver(int x, int z, uint32_t tipo) {
    if (Vuela() && tipo == BOSQUE_CERRADO) {
        MostrarSinContar(x, z);
    } else {
        Contar(x, z);
    }
}

void CCampoVision::Contar(int x, int z) {
    if ((flags & kVisionContar) != 0 && visibilidad && visibilidad->Contiene(x, z)) {
        visibilidad->PonerCelda(x, z, SumarVisor(visibilidad->DarCelda(x, z)));
        MostrarEnTerreno(x, z);
    }
    Anotar(nuevas, x, z);
}

void CCampoVision::MostrarSinContar(int x, int z) {
    MostrarEnTerreno(x, z);
    Anotar(ocultas, x, z);
}

void CCampoVision::MostrarEnTerreno(int x, int z) {
    const uint32_t mostrar = kVisionContar | kVisionTerreno;
    if ((flags & mostrar) == mostrar && visibilidad) {
        CMundo::MarcarCasillaTerreno(visibilidad->DarTerreno(), x, z, true);
    }
}

// One cell of the line-of-sight walk stops the view.
bool TapaLinea(CMundo* mundo, const CCivilizacion& civilizacion, int x, int z,
               uint32_t tipoVisor, float alturaVisor, uint32_t flags) {
    const CMapaLogico& mapa = mundo->DarMapa();
    const bool dentro = mapa.ContieneCasilla(x, z);
    const uint32_t tipo = dentro ? mapa.DarTerreno(x, z) : 0;
    const float alturaCelda = dentro ? mundo->DarAlturasTerreno().DarAlturaCasilla(x, z) : 0.0f;
    if ((flags & kVisionVuela) != 0 && tipo == BOSQUE_CERRADO) {
        return true;
    }
    if (alturaCelda - alturaVisor >= kAlturaQueTapa) {
        return true;
    }
    if ((flags & (kVisionBosques | kVisionVuela)) == 0 && tipo == BOSQUE_CERRADO &&
        tipoVisor != BOSQUE_CERRADO) {
        return true;
    }
    return MurallaOPuertaTapa(mapa, civilizacion, x, z, tipo, flags);
}

float AlturaCeldaEn(const CMundo* mundo, int x, int z) {
    return mundo->DarAlturasTerreno().DarAlturaCasilla(x, z);
}

}  // namespace

// --- the field of view ---

int CCivilizacion::RevelarCampoVision(const TVector3& punto, int32_t radio,
                                      CVectorDinamico<int32_t>* nuevas,
                                      CVectorDinamico<int32_t>* ocultas, uint32_t flags) {
    if (!mundo || !mundo->DarRejillaVision().EsValida() ||
        mundo->DarRejillaVision().DarFilas() != kLadoRejillaVision ||
        !mundo->DarMapa().ContienePunto(TVector2D{punto.x, punto.z})) {
        return 0;
    }
    CCampoVision campo(*this, mundo, flags, nuevas, ocultas);
    campo.Revelar(punto, radio);
    return 0;
}

void CCivilizacion::RevelarEnPunto(const TVector2D& punto, int32_t radio,
                                   CVectorDinamico<int32_t>* nuevas,
                                   CVectorDinamico<int32_t>* ocultas, uint32_t flags) {
    if (!mundo || !mundo->DarMapa().ContienePunto(punto)) {
        return;
    }
    const int x = static_cast<int>(std::floor(punto.x + 0.5f));
    const int z = static_cast<int>(std::floor(punto.z + 0.5f));
    (void)RevelarCampoVision(CrearVector3(punto.x, AlturaCeldaEn(mundo, x, z), punto.z), radio,
                             nuevas, ocultas, flags);
}

// --- withdrawing and rebuilding ---

void CCivilizacion::RetirarCeldas(CVectorDinamico<int32_t>* nuevas,
                                  CVectorDinamico<int32_t>* ocultas, int32_t fade) {
    const uint8_t valorFade = fade != 0 ? static_cast<uint8_t>(fade) : kFadePorDefecto;
    CMapaVisibilidad* mapa = mapaVisibilidad;
    for (int i = 0; mapa && i < nuevas->DarNumElementos(); i++) {
        int x = 0;
        int z = 0;
        if (mapa->ContieneCelda((*nuevas)[i], &x, &z)) {
            mapa->PonerCelda(x, z, RestarVisor(mapa->DarCelda(x, z), valorFade));
        }
    }
    Vaciar(nuevas);
    if (!ocultas || ocultas->DarNumElementos() == 0) {
        return;
    }
    const bool ocultar = mapa && mapa->ControlaTerreno() &&
                         !Depuracion(mundo, DEPURACION_TERRENO_DESCUBIERTO) &&
                         !Depuracion(mundo, DEPURACION_VER_TODO);
    for (int i = 0; ocultar && i < ocultas->DarNumElementos(); i++) {
        int x = 0;
        int z = 0;
        // A canopy cell that the map still counts or fades stays shown.
        if (mapa->ContieneCelda((*ocultas)[i], &x, &z) && (mapa->DarCelda(x, z) & kCuentaCelda) == 0) {
            CMundo::MarcarCasillaTerreno(mapa->DarTerreno(), x, z, false);
        }
    }
    Vaciar(ocultas);
}

void CCivilizacion::RehacerVision(bool mostrar, bool quitarTropas, bool soloZonas) {
    if (!soloZonas) {
        for (CIteradorLista<CTropa*> it(&tropas); !it.Terminado(); it.Siguiente()) {
            CTropa* tropa = it.DarElemento();
            if (!mostrar || quitarTropas) {
                tropa->QuitarVision(true);
            }
            if (mostrar) {
                tropa->ActualizarVision();
            }
        }
    }
    CMapaVisibilidad* mapa = mapaVisibilidad;
    for (int i = 0; mapa && i < zonasIluminadas.DarNumElementos(); i++) {
        const CVectorDinamico<int32_t>& celdas = zonasIluminadas[i]->celdas;
        for (int j = 0; j < celdas.DarNumElementos(); j++) {
            int x = 0;
            int z = 0;
            if (!mapa->ContieneCelda(celdas[j], &x, &z)) {
                continue;
            }
            const uint8_t celda = mapa->DarCelda(x, z);
            mapa->PonerCelda(x, z, mostrar ? SumarVisor(celda) : RestarVisor(celda, kFadeZonaQuitada));
            if (mostrar && mapa->ControlaTerreno()) {
                CMundo::MarcarCasillaTerreno(mapa->DarTerreno(), x, z, true);
            }
        }
    }
}

void CCivilizacion::RevisarVisionHostiles(const TVector2D& punto) {
    if (!mundo) {
        return;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarTropasEnRadio(punto, &cercanas, kRadioRevisionHostiles);
    for (CIteradorLista<CEnte*> it(&cercanas); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento()->ComoTropa();
        if (tropa && tropa->DarCivilizacion() && tropa->DarCivilizacion()->EsHostilA(this)) {
            tropa->QuitarVision(false);
            tropa->ActualizarVision();
        }
    }
    cercanas.Init();
}

void CCivilizacion::RevisarVisionPuerta(const CPuerta* puerta) {
    for (CIteradorLista<CTropa*> it(&tropas); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento();
        if (tropa->VeCeldaDePuerta(puerta)) {
            tropa->ActualizarVision();
        }
    }
}

// --- lit zones ---

bool CCivilizacion::IluminarZona(const TVector3& punto, int32_t radio, int32_t tiempo,
                                 bool bandera, const char* nombreZona) {
    auto* zona = new (std::nothrow) TZonaVision();
    if (!zona || zona->celdas.Init(kCapacidadCeldas, kPasoVectorDinamico) != 0 ||
        zonasIluminadas.Insertar(zona, -1) != 0) {
        delete zona;
        return false;
    }
    zona->posicion = punto;
    zona->radio = radio;
    zona->tiempo = tiempo;
    zona->duenyo = -1;
    zona->bandera = bandera ? 1 : 0;
    CopiarTextoCortado(zona->nombre, kNombreZonaGuardado, nombreZona ? nombreZona : "");
    uint32_t flags = kVisionContar;
    flags |= bandera ? uint32_t{kVisionSobreMuralla} : 0u;
    flags |= local ? uint32_t{kVisionTerreno} : 0u;
    (void)RevelarCampoVision(punto, radio, &zona->celdas, nullptr, flags);
    return true;
}

void CCivilizacion::QuitarZonaIluminada(const char* nombreZona) {
    if (!nombreZona) {
        return;
    }
    for (int i = 0; i < zonasIluminadas.DarNumElementos(); i++) {
        const char* propio = zonasIluminadas[i]->nombre;
        if (propio[0] != 0 && CompararSinMayusculas(propio, nombreZona) == 0) {
            QuitarZona(i, kFadeZonaQuitada);
            return;
        }
    }
}

void CCivilizacion::QuitarZonaIluminadaEn(const TVector3& punto, int32_t radio, bool bandera) {
    for (int i = 0; i < zonasIluminadas.DarNumElementos(); i++) {
        const TZonaVision* zona = zonasIluminadas[i];
        if (std::fabs(zona->posicion.x - punto.x) <= kToleranciaCentro &&
            std::fabs(zona->posicion.y - punto.y) <= kToleranciaCentro &&
            std::fabs(zona->posicion.z - punto.z) <= kToleranciaCentro && zona->radio == radio &&
            (zona->bandera != 0) == bandera) {
            QuitarZona(i, kFadeZonaQuitada);
            return;
        }
    }
}

// --- line of sight ---

// A Bresenham walk from the viewer's cell toward the target's along the major axis; the target
// cell itself is not tested.
bool CCivilizacion::HayLineaVision(const TVector2D& desde, const TVector2D& hasta,
                                   uint32_t flags) const {
    if (!mundo) {
        return false;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    const int ax = static_cast<int>(desde.x);
    const int az = static_cast<int>(desde.z);
    int bx = static_cast<int>(hasta.x);
    int bz = static_cast<int>(hasta.z);
    const bool dentro = mapa.ContieneCasilla(ax, az);
    const uint32_t tipoVisor = dentro ? mapa.DarTerreno(ax, az) : 0;
    const float alturaA = dentro ? AlturaCeldaEn(mundo, ax, az) : 0.0f;
    const float alturaB = mapa.ContieneCasilla(bx, bz) ? AlturaCeldaEn(mundo, bx, bz) : 0.0f;
    if ((flags & kVisionBosques) == 0 && tipoVisor == BOSQUE_CERRADO) {
        // A viewer in a forest sees at most half way through it.
        const TVector2D medio{(desde.x + hasta.x) * 0.5f, (desde.z + hasta.z) * 0.5f};
        if (mapa.ContienePunto(medio) &&
            mapa.DarTerreno(static_cast<int>(medio.x), static_cast<int>(medio.z)) == BOSQUE_CERRADO) {
            bx = static_cast<int>(medio.x);
            bz = static_cast<int>(medio.z);
        }
    }
    if (mundo->EnZonaCegadoraAjena(indice, bx, bz)) {
        return false;
    }
    if (ax == bx && az == bz) {
        return true;
    }
    if (alturaB - alturaA >= kAlturaQueTapa) {
        return false;
    }
    const int dx = std::abs(ax - bx);
    const int dz = std::abs(az - bz);
    const bool ejeX = dx > dz;
    const int mayor = ejeX ? dx : dz;
    const int menor = ejeX ? dz : dx;
    const int pasoX = bx > ax ? 1 : (bx < ax ? -1 : 0);
    const int pasoZ = bz > az ? 1 : (bz < az ? -1 : 0);
    int x = ax;
    int z = az;
    int error = dx + dz;
    auto tapa = [&](int cx, int cz) {
        return TapaLinea(mundo, *this, cx, cz, tipoVisor, alturaA, flags);
    };
    for (int paso = 0; paso < mayor; paso++) {
        if (tapa(x, z)) {
            return false;
        }
        (ejeX ? x : z) += ejeX ? pasoX : pasoZ;
        error += 2 * menor;
        if (error > 2 * mayor) {
            error -= 2 * mayor;
            if (error < 2 * menor && tapa(x, z)) {
                return false;
            }
            (ejeX ? z : x) += ejeX ? pasoZ : pasoX;
        }
    }
    return true;
}
