#pragma once
// Where a group's centurions and medics stand during a smart combat pass: each contact cluster
// of the fight gets the nearest free centurion and medic, which go to the cells most of the
// cluster's troops stand around that score best on the area's influence, the centurion taking
// the best; the support troops no cluster took stay with the group.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "map/MapaLogico.h"  // TCasilla

class CArchivo;
class CAreaCeldas;
class CBatallon;
class CContextoSerializacion;
class CMundo;
class CTropa;
struct TEntradaTropa;
struct TGrupoContacto;
struct THuecoEnemigo;

class CColocacionApoyo {
public:
    // The grid is four cluster radii on a side.
    static constexpr int32_t kLadoRejilla = 32;

    CColocacionApoyo() = default;
    ~CColocacionApoyo() { End(); }
    CColocacionApoyo(const CColocacionApoyo&) = delete;
    CColocacionApoyo& operator=(const CColocacionApoyo&) = delete;

    // Ends a previous use, clears the work fields and both lists, binds the fight area, group and
    // world and makes the grid. 0; 1, ended, without an area or when out of memory.
    [[nodiscard]] int Init(CAreaCeldas* nuevaArea, CBatallon* nuevoGrupo, CMundo* nuevoMundo);
    void End();
    // Empties both lists (at every pass start).
    void VaciarListas();
    // Lists the entry's troop; nothing for a null entry.
    void AnyadirCenturion(const TEntradaTropa* entrada);
    void AnyadirMedico(const TEntradaTropa* entrada);
    // Every listing of the troop goes.
    void QuitarTropa(int32_t id);

    // The pass's placement: centurions and then medics assigned to the clusters nearest first,
    // then per cluster with a support troop the grid cleared, covered, the cells chosen and its
    // centurion and medic moved; the unassigned ones go to the group, or, in a group without
    // ordinary fighters, to the best cell within 20 away from the slots' live enemies. True.
    bool Paso(const THuecoEnemigo* huecos, int32_t numHuecos);

    // The steps of one cluster, in the order Paso runs them after clearing the grid.
    void Cubrir(const TGrupoContacto& grupo);
    void ElegirCasillas(const TGrupoContacto& grupo);
    void MoverApoyos(const TGrupoContacto& grupo);

    // Between two block steps: the reserved word, both lists by troop id, the grid when in use,
    // the largest count and both cells. A load takes the area, group and world from the context
    // and fails (1) for a troop the area has no entry for, a grid other than 32 x 32 or counts
    // beyond what is left.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    const CLista<int32_t>& DarCenturiones() const { return centuriones; }
    const CLista<int32_t>& DarMedicos() const { return medicos; }
    uint32_t DarMaximaCobertura() const { return maximaCobertura; }
    // The grid count at (row, column).
    uint8_t DarCobertura(int32_t fila, int32_t columna) const { return rejilla[fila][columna]; }
    const TCasilla& DarCasillaCenturion() const { return casillaCenturion; }
    const TCasilla& DarCasillaMedico() const { return casillaMedico; }

private:
    // Assigns the listed troops to the clusters lacking one, the nearest first.
    void Asignar(const CLista<int32_t>& tropas, bool centuriones);
    void LimpiarRejilla();
    void PintarDisco(const TGrupoContacto& grupo, const CTropa& tropa);
    // One more troop covers the rows from desde to hasta of the column (clipped to the grid).
    void PintarColumna(int32_t columna, int32_t desde, int32_t hasta);
    // Moves the troop to its chosen cell.
    void MoverApoyo(const TGrupoContacto& grupo, int32_t id, const TCasilla& casilla);
    void MoverPorCamino(const TGrupoContacto& grupo, CTropa* tropa, const TCasilla& casilla);
    // A support troop no cluster took.
    void MoverSinGrupo(int32_t id, const THuecoEnemigo* huecos, int32_t numHuecos);
    [[nodiscard]] int SerializarLista(CArchivo* archivo, CLista<int32_t>* lista);
    [[nodiscard]] int SerializarRejilla(CArchivo* archivo);

    bool activo = false;
    int32_t reservado = 0;
    CAreaCeldas* area = nullptr;
    CBatallon* grupo = nullptr;
    CMundo* mundo = nullptr;
    // Troop ids of the area's entries.
    CLista<int32_t> centuriones;
    CLista<int32_t> medicos;
    // rejilla[row][column]; the cluster's centre lies at its middle.
    CMatriz2D<uint8_t> rejilla;
    bool rejillaEnUso = false;
    uint32_t maximaCobertura = 0;
    TCasilla casillaCenturion;
    TCasilla casillaMedico;
};
