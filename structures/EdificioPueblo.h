#pragma once
// One building of a village: where it stands, its share of the village's hit points, the
// geometry of its damage stage, and the shadow it paints into the terrain's colour map. Its model
// is presentation only: without a visual world, or when the model cannot be loaded, the building
// stands and takes damage all the same with no graphic object.
#include <cstdint>

#include "base/Matriz2D.h"
#include "base/Vector2D.h"
#include "structures/Estructura.h"

class CArchivo;
class IEscenarioVisual;
class IObjetoGraficoConMemoria;
class ITerrenoVisual;
struct TDefPueblo;
struct TDefVisual;
struct TEdificioPueblo;
struct TGeometriaVisual;

class CEdificioPueblo {
public:
    CEdificioPueblo() = default;
    CEdificioPueblo(const CEdificioPueblo&) = delete;
    CEdificioPueblo& operator=(const CEdificioPueblo&) = delete;

    // Stands for the record at its offset from the village, turned by the village's heading,
    // with its visual definition, model file and undamaged geometry; no hit points, no model.
    void Colocar(const TEdificioPueblo* nuevo, const TVector2D& pueblo, float anguloPueblo);
    // Its model in the visual world, shown with its geometry (its first mesh without one),
    // turned and placed at the height; none headless or when the model cannot be loaded.
    void CrearModelo(IEscenarioVisual* escenario, float altura);
    // The model back to the visual world and the saved texels freed.
    void Liberar(IEscenarioVisual* escenario);

    bool EsDestruible() const;
    // 0 untouched, up to the number of *DESTRUCCION entries, for that many hit points a building.
    int32_t DarEtapa(int32_t vidaPorEdificio) const;
    // Takes the geometry of its stage; whether that changed what it shows. Nothing without a
    // visual definition.
    bool ElegirGeometria(int32_t vidaPorEdificio);
    // The graphic object shows the geometry shown and is made visible.
    void MostrarGeometria(IEscenarioVisual* escenario) const;
    // The geometry shown becomes the ruins' (the last damage stage's when they have none).
    void PonerRuinas();

    // The three shadow passes: the saved texels put back (and forgotten), the texels under the
    // grid of the geometry shown saved, that grid painted. The last two do nothing without one.
    void RestaurarSombra(ITerrenoVisual* terreno);
    void GuardarSombra(ITerrenoVisual* terreno);
    void PintarSombra(ITerrenoVisual* terreno) const;

    // Save and load of the building's fields; on load the record is found by its model name in
    // the village definition and the model made again. 0 or 1.
    [[nodiscard]] int Serializar(CArchivo* archivo, TDefPueblo* pueblo,
                                 IEscenarioVisual* escenario, float altura);

    int32_t DarVida() const { return vida; }
    void PonerVida(int32_t nueva) { vida = nueva; }
    TVector2D DarPosicion() const { return posicion; }
    float DarAngulo() const { return angulo; }
    const TEdificioPueblo* DarRegistro() const { return registro; }
    const TDefVisual* DarVisual() const { return visual; }
    const char* DarModelo() const { return modelo; }
    const char* DarGeometria() const { return geometria; }
    int32_t DarIdModelo() const { return idModelo; }
    // Its graphic object in the visual world; null when it has none.
    IObjetoGraficoConMemoria* DarObjetoGrafico(IEscenarioVisual* escenario) const;

private:
    // The visual entry showing the geometry, whose shadow grid it paints; null when none.
    const TGeometriaVisual* BuscarEntrada() const;
    const CMatriz2D<uint8_t>* DarRejillaSombra() const;
    // Visits each cell (row, column) of a grid of that size with its texel (column, row).
    template <class F>
    void RecorrerTexeles(int filas, int columnas, F visitar) const;
    void Mostrar(IObjetoGraficoConMemoria* grafico, float altura) const;

    int32_t vida = 0;
    TVector2D posicion = {0.0f, 0.0f};
    float angulo = 0.0f;
    int32_t idModelo = -1;
    const TEdificioPueblo* registro = nullptr;
    const TDefVisual* visual = nullptr;
    char modelo[kLongitudNombreEstructura] = {};
    char geometria[kLongitudNombreEstructura] = {};
    CMatriz2D<uint32_t> texeles;
};
