#pragma once
// A meadow area: a rectangle of cells over the logic map in which each cell's byte says which
// civilizations believe it holds grass (bit n - 1 for civilization number n; 0xFF intact grass
// everybody believes in). A grass cell that is attacked or burns gets an entity of its own, a
// CEnteCasilla, which the area owns and ticks; the area gives them its fire effect, its visual
// meadow and the burning notice. Grass cells carry terrain PRADERA on the logic map, and grass
// that burns out turns them NORMAL.
#include <cstdint>
#include <vector>

#include "base/Matriz2D.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;
class CEnteCasilla;
class CMundo;
class IAvisoCasillaArdiendo;
class IGestorEfectos;
class IPraderaVisual;
struct TDanyo;
struct TDefUnidad;

// Cell byte of intact grass that every civilization believes in.
constexpr uint8_t kCeldaPraderaIntacta = 0xFF;
constexpr int kMaxCivilizacionesPradera = 8;
// Saved games keep which cells' grass still stands from this version on: grass that burnt
// where nobody saw it is still believed in, and older saves bring it back on load.
constexpr int32_t kVersionPraderaEnPie = 12;

class CZonaPradera {
public:
    CZonaPradera() = default;
    virtual ~CZonaPradera();
    CZonaPradera(const CZonaPradera&) = delete;
    CZonaPradera& operator=(const CZonaPradera&) = delete;

    // Ends a previous state; a rectangle of filas x columnas cells from the origin cell, none
    // holding grass, whose new grass cells get the definition's hit points; then starts the
    // fire effect. 0, or 1 when the cell table cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, int filas, int columnas, int origenX, int origenZ,
                           const TDefUnidad* nuevaDefinicion);
    // Deletes every grass entity and frees the cell table.
    void End();
    // The presentation the area and its grass draw with (each may be null). Plugged in before
    // Init or a load, which start the fire effect.
    void PonerPresentacion(IGestorEfectos* nuevosEfectos, IPraderaVisual* nuevoVisual) {
        efectos = nuevosEfectos;
        visual = nuevoVisual;
    }
    // Who tells a troop's behaviour that its soldiers burn (may be null).
    void PonerAvisoFuego(IAvisoCasillaArdiendo* nuevo) { aviso = nuevo; }

    // One logic step: each grass entity's step; a civilization whose view has seen the grass
    // burn out stops believing in it; entities every civilization saw burn out go, the last one
    // taking the place of each.
    virtual void Actualizar();
    // One frame between two steps, for every grass entity.
    virtual void ActualizarInterpolado(float a, float b);
    // The area as a block of a saved game. On load the area takes the world from the context
    // and sets the logic map's terrain from its cells. 0, or 1 on a damaged block.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // Cell (columna, fila) of the rectangle holds intact grass; nothing outside it.
    void MarcarCasilla(int fila, int columna);
    // Whether civilization number n (1 to 8) believes map cell (x, z) holds grass; false
    // outside the rectangle.
    bool TieneMarcaCivilizacion(int x, int z, int civilizacion) const;
    // The grass entity of map cell (x, z), made when missing; null when civilization number n
    // does not believe in grass there or memory ran out.
    CEnteCasilla* DarEnteCasilla(int x, int z, int civilizacion);
    // The existing grass entity of the cell, when civilization number n believes in grass there.
    CEnteCasilla* DarEnteCasillaEn(int x, int z, int civilizacion) const;
    // Fire from cell (x, z) into its neighbour (x + dx, z + dz): into the neighbour's entity, or
    // into a new one when the neighbour holds intact grass.
    void PropagarFuego(int x, int z, int dz, int dx, int32_t cantidad);
    // The fire effect's handle; 0 when there is none (any more).
    int32_t DarEfecto();
    // Starts the fire effect, forgetting any earlier handle.
    void LanzarEfectoFuego();
    // Terrain type of map cell (x, z) in both cell words and the terrain byte; nothing off the map.
    void PonerTerrenoCasilla(int x, int z, uint32_t tipo);

    bool EstaInicializada() const { return inicializada; }
    int32_t DarIndice() const { return indice; }
    void PonerIndice(int32_t nuevo) { indice = nuevo; }
    CMundo* DarMundo() const { return mundo; }
    int32_t DarVidaPradera() const { return vidaPradera; }
    const TDefUnidad* DarDefinicion() const { return definicion; }
    // The defence attacks on the grass meet: the definition's "NORMAL" state record; null
    // when there is none.
    const TDanyo* DarDefensa() const;
    int DarFilas() const { return celdas.DarFilas(); }
    int DarColumnas() const { return celdas.DarColumnas(); }
    int32_t DarOrigenX() const { return origen[0]; }
    int32_t DarOrigenZ() const { return origen[1]; }
    // The byte of map cell (x, z); 0 outside the rectangle.
    uint8_t DarCelda(int x, int z) const;
    CVectorDinamico<CEnteCasilla*>& DarEntes() { return entes; }
    IGestorEfectos* DarGestorEfectos() const { return efectos; }
    IPraderaVisual* DarPraderaVisual() const { return visual; }
    IAvisoCasillaArdiendo* DarAvisoFuego() const { return aviso; }

private:
    bool ContieneCasilla(int64_t x, int64_t z) const;
    // The entity at the cell, or null.
    CEnteCasilla* BuscarEnte(int x, int z) const;
    // A new entity with the area's grass hit points, appended; null when memory ran out.
    CEnteCasilla* CrearEnte(int x, int z);
    void LiberarEntes();
    // Civilizations whose view saw the entity's grass burn out stop believing in it.
    void OlvidarCelda(const CEnteCasilla* ente);
    [[nodiscard]] int SerializarEntes(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarTabla(CArchivo* archivo);
    [[nodiscard]] int SerializarCeldas(CArchivo* archivo);
    // Per cell of the rectangle, row by row, one byte: 1 where the grass stands (the cell's
    // terrain is PRADERA), else 0; on load the logic map follows it. A save older than its
    // version has none, and the logic map then follows the cell bytes.
    [[nodiscard]] int SerializarEnPie(CArchivo* archivo);
    // The marks of every cell from the logic map (all 0 without one).
    std::vector<uint8_t> MarcasEnPie() const;
    bool EstaEnPie(int x, int z) const;
    // Gives every cell of the rectangle its terrain after a load: grass where enPie holds.
    template <class F>
    void AplicarTerreno(F enPie);

    bool inicializada = false;
    CMundo* mundo = nullptr;
    CMatriz2D<uint8_t> celdas;
    CVectorDinamico<CEnteCasilla*> entes;
    int32_t origen[2] = {0, 0};
    int32_t vidaPradera = 0;
    int32_t indice = -1;
    int32_t efecto = 0;
    const TDefUnidad* definicion = nullptr;
    IGestorEfectos* efectos = nullptr;
    IPraderaVisual* visual = nullptr;
    IAvisoCasillaArdiendo* aviso = nullptr;
};
