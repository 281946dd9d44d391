#pragma once
// The rectangle of the map that a computer player's group movement and combat positioning watch:
// an entry for every troop that matters there, the shares of enemy power by the ground that
// blocks it, and the maps over the same rectangle that the area owns (influence, buckets, the
// reach search, up to two coverage maps of a fight) with the fight's contact clusters. Made for
// an AI brain and saved with it.
#include <cstdint>
#include <memory>

#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"  // TCasilla, TClaseMovimiento

class CAlcanceArea;
class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CCubetasArea;
class CGruposContacto;
class CSeguidorCeldas;
class CMapaInfluenciaArea;
class CMundo;
class CTropa;

// Bits of TEntradaTropa::banderas.
enum : int32_t {
    ENTRADA_ALIADA = 0x1,         // allied with the area's civilization
    ENTRADA_VISTA = 0x2,          // seen by the area's player
    ENTRADA_CARGA_0 = 0x4,        // its type's load category is 0
    ENTRADA_CELDA_MARCADA = 0x8,  // it stands on a marked cell
    ENTRADA_COMPROMETIDA = 0x10,  // locked in an attack
    ENTRADA_CON_CAMINO = 0x20,    // it has a route
};

// One troop of the area; also its saved form (44 bytes).
struct TEntradaTropa {
    int32_t id = -1;
    float potencia = 0.0f;
    // The type's speed; the influence decays by extension + 0.6 a step.
    float extension = 0.0f;
    TCasilla casilla;
    TClaseMovimiento clase;
    int32_t banderas = 0;
    float destinoX = 0.0f;
    float destinoZ = 0.0f;
};

// An allied troop's destination, as the group movement reads them.
struct TDestinoAliado {
    float x = 0.0f;
    float z = 0.0f;
    int32_t id = -1;
};

class CAreaCeldas {
public:
    // Bits of Init's coberturas: which coverage maps of a fight to make (the first for ranged
    // troops, the second for machines that hurt an area).
    enum : uint32_t { COBERTURA_1 = 0x1, COBERTURA_2 = 0x2 };

    CAreaCeldas();
    ~CAreaCeldas();
    CAreaCeldas(const CAreaCeldas&) = delete;
    CAreaCeldas& operator=(const CAreaCeldas&) = delete;

    // Ends a previous use and sets the rectangle between the two corners (clamped into the map;
    // equal corners make it two cells wide or high), then makes the sub-objects. 0; 1, nothing
    // kept, without a brain or world, for an area over 512 cells on a side, or when a sub-object
    // fails.
    [[nodiscard]] int Init(CCerebroIA* cerebro, TCasilla desde, TCasilla hasta,
                           uint32_t coberturas);
    void End();
    bool EstaInicializado() const { return inicializado; }

    // Appends an entry for the troop unless one has its id; the entry count.
    int32_t AnyadirTropa(CTropa* tropa);
    // The same for the live troop of the id (a dead id adds nothing).
    int32_t AnyadirTropa(int32_t id);
    int32_t AnyadirTropas(const CLista<CTropa*>& tropas);
    int32_t AnyadirTropas(const CLista<int32_t>& ids);
    // Removes the entry of the id keeping the others' order: its index, or the count when absent.
    int32_t QuitarTropa(int32_t id);
    TEntradaTropa* BuscarEntrada(int32_t id);
    const TEntradaTropa* BuscarEntrada(int32_t id) const;

    // Drops the entries of dead troops (the last takes the place), refreshes those the player
    // sees or that attack an ally, recomputes the shares and forgets the allied destinations.
    void Refrescar();
    // Empties the list, then adds the index of every entry whose cell lies closer than radio.
    void EntradasEnRadio(const TVector2D& punto, float radio, CLista<int32_t>* lista) const;
    // The destinations of the allied entries, gathered on first call after a refresh.
    const CLista<TDestinoAliado>& DarDestinosAliados();

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CCerebroIA* DarCerebro() const { return cerebro; }
    // Through the brain; null without one.
    CMundo* DarMundo() const;
    CMapaLogico* DarMapa() const;
    int32_t DarAncho() const { return ancho; }
    int32_t DarAlto() const { return alto; }
    const TCasilla& DarCeldaMin() const { return celdaMin; }
    const TCasilla& DarCeldaMax() const { return celdaMax; }
    // The map cell lies in the rectangle.
    bool Contiene(int32_t x, int32_t y) const {
        return x >= celdaMin.x && x <= celdaMax.x && y >= celdaMin.y && y <= celdaMax.y;
    }
    int32_t DarNumEntradas() const { return entradas.DarNumElementos(); }
    const TEntradaTropa& DarEntrada(int32_t indice) const { return entradas[indice]; }

    float DarCuotaBosque() const { return cuotaBosque; }
    float DarCuotaOrilla() const { return cuotaOrilla; }
    float DarCuotaAmbos() const { return cuotaAmbos; }
    float DarCuotaLibre() const { return cuotaLibre; }

    // The influence map's value at map cell (x, y) (its half-resolution cell); 0 without a map
    // or for a cell off it.
    float DarInfluenciaCelda(int32_t x, int32_t y) const;

    // The sub-objects; null before Init.
    CMapaInfluenciaArea* DarInfluencia() const { return influencia.get(); }
    CAlcanceArea* DarAlcance() const { return alcance.get(); }
    CCubetasArea* DarCubetas() const { return cubetas.get(); }
    CGruposContacto* DarGruposContacto() const { return contactos.get(); }
    // Coverage map 0 or 1; null when Init was not asked for it.
    CSeguidorCeldas* DarCobertura(int indice) const { return coberturas[indice].get(); }

private:
    void PonerRectangulo(TCasilla desde, TCasilla hasta);
    void Rellenar(TEntradaTropa* entrada, CTropa* tropa, bool nueva) const;
    bool DebeRefrescar(CTropa* tropa) const;
    void CalcularCuotas();
    bool RectanguloLeidoValido() const;
    [[nodiscard]] static int SerializarEntrada(CArchivo* archivo, TEntradaTropa* entrada);
    void Liberar();
    [[nodiscard]] int CrearSubobjetos(uint32_t pedidas);
    [[nodiscard]] int SerializarEntradas(CArchivo* archivo);
    [[nodiscard]] int SerializarSubobjetos(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarDestinos(CArchivo* archivo);

    bool inicializado = false;
    CCerebroIA* cerebro = nullptr;
    int32_t ancho = -1;
    int32_t alto = -1;
    TCasilla celdaMin;
    TCasilla celdaMax;
    CVectorDinamico<TEntradaTropa> entradas;
    float cuotaBosque = -1.0f;
    float cuotaOrilla = -1.0f;
    float cuotaAmbos = -1.0f;
    float cuotaLibre = -1.0f;
    std::unique_ptr<CSeguidorCeldas> coberturas[2];
    std::unique_ptr<CAlcanceArea> alcance;
    std::unique_ptr<CMapaInfluenciaArea> influencia;
    std::unique_ptr<CCubetasArea> cubetas;
    std::unique_ptr<CGruposContacto> contactos;
    CLista<TDestinoAliado> destinosAliados;
};
