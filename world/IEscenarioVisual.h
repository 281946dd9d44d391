#pragma once
// What the simulation asks of the world's visual scenery: its start and end with the logic tick's
// length, the scenery file, its per-tick step and drawing, the visual terrain, the weather, the
// wind, the effects of the particle generators, and graphic objects made, found and destroyed by
// id. The 3D engine's CEscenarioVisual implements it; a headless world has none, and its objects
// make no graphic objects.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"

class CSuperficie;
class CConsultaAgua;
class ICampoViento;
class IEntidadGraficaRed;
class IGestorEfectos;
class ILluvia;
class IObjetoGrafico;
class IObjetoGraficoConMemoria;
class IPraderaVisual;
class IRenderContext;
class ITerrenoVisual;
struct TGeneradorParticulas;

// The grass of one meadow cell as the meadow file gives it to the visual meadow.
struct THierbaPradera {
    int32_t modelo = 0;
    float alturaBase = 0.0f;
    // Blue, green, red.
    uint8_t color[3] = {0, 0, 0};
    // The neighbours' grass is rebuilt to meet it.
    bool extender = true;
};

class IEscenarioVisual {
public:
    virtual ~IEscenarioVisual() = default;

    // Starts an empty scenery stepped every duracionTick milliseconds with the engine options.
    // 0 on success.
    [[nodiscard]] virtual int Init(int duracionTick, uint32_t opciones) = 0;
    virtual void End() = 0;
    // Loads the terrain and objects of the scenery file. 0 on success.
    [[nodiscard]] virtual int Cargar(const char* fichero) = 0;
    // The loaded terrain; null before a load.
    virtual ITerrenoVisual* DarTerreno() = 0;
    virtual void Actualizar(int32_t tick) = 0;
    // Once per frame before drawing, with the step's interpolation; the whole-map flag is the one
    // Render then gets. A scenery with nothing to prepare ignores it.
    virtual void Preparar(IRenderContext* /*contexto*/, float /*interpolacion*/,
                          bool /*mapaCompleto*/) {}
    // Draws the scenery: the camera's view, or the whole map.
    virtual void Render(IRenderContext* contexto, bool mapaCompleto) = 0;
    // The weather; null when there is none.
    virtual ILluvia* DarLluvia() = 0;
    // Starts the weather again in a mode (0 rain, 1 snow, 2 sand storm) with the terrain
    // configuration's four period values and its lightning intensity (0-1). A scenery without
    // weather ignores it.
    virtual void IniciarLluvia(int32_t /*modo*/, const int32_t (&/*periodos*/)[4],
                               float /*intensidad*/) {}
    // Makes the weather object, in that mode (0 rain, 1 snow), when the scenery has none.
    virtual void CrearLluvia(int32_t /*modo*/, const int32_t (&/*periodos*/)[4],
                             float /*intensidad*/) {}
    // The world's water test, which the weather asks where its splashes land (on water they
    // look different); null when the world has none. It stays the world's and lives until the
    // scenery's End. A scenery without weather ignores it.
    virtual void PonerConsultaAgua(const CConsultaAgua* /*prueba*/) {}
    // The steps its terrain and objects take on a loading screen; 0 when it loads nothing.
    virtual int32_t DarPasosCarga() { return 0; }
    // The weather's per-frame step, seen from the camera.
    virtual void ActualizarLluvia(const TVector3& posicionCamara, const TVector3& direccionCamara,
                                  float a, float b) = 0;
    // A new wind with that strength, owned by the caller; null when none is made.
    virtual ICampoViento* CrearCampoViento(int fuerza) = 0;
    // Tints an effect instance; nothing for an id that names none.
    virtual void PonerColorEfecto(int32_t id, uint32_t color) = 0;
    // Unregisters and releases an effect instance; nothing for an id that names none.
    virtual void LiberarEfecto(int32_t id) = 0;
    // Starts the effect that plays a particle generator of the mission (chimney smoke, or fire
    // with black smoke) in the wind: registered, switched on, placed and scaled. 0 with its id,
    // -1 when no effect instance is free (the generator is left out), else the effect's error.
    [[nodiscard]] virtual int LanzarGeneradorParticulas(const TGeneradorParticulas& generador,
                                                        ICampoViento* viento,
                                                        int32_t* idEfecto) = 0;

    // Loads the map's object map (its decoration). 0 on success; a scenery without map objects
    // takes it as loaded.
    [[nodiscard]] virtual int CargarMapaObjetos(const char* /*fichero*/) { return 0; }
    // Loads the map's river file and its wave file. 0 on success; a scenery without water takes
    // them as loaded.
    [[nodiscard]] virtual int CargarMapaRios(const char* /*fichero*/) { return 0; }
    [[nodiscard]] virtual int CargarMapaOlas(const char* /*fichero*/) { return 0; }
    // Loads the map's fog file (its mist patches). 0 on success; a scenery without fog takes it
    // as loaded.
    [[nodiscard]] virtual int CargarMapaNiebla(const char* /*fichero*/) { return 0; }
    // Loads the meadow graphics of that name from the meadow folder and keeps the name, in place
    // of any earlier ones. 0 on success.
    [[nodiscard]] virtual int CargarGraficosPraderas(const char* nombre) = 0;
    // Grass on map cell (x, z) of the loaded meadow graphics; nothing before they load.
    virtual void PonerHierbaPradera(int x, int z, const THierbaPradera& hierba) = 0;
    // The visual meadow and the effect manager the meadow areas draw with; null when none.
    virtual IPraderaVisual* DarPraderaVisual() = 0;
    virtual IGestorEfectos* DarGestorEfectos() = 0;

    // A new graphic object of the model in the folder; its id, or -1 when none was made.
    virtual int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) = 0;
    // The same of a kind: 2 places the model's rigid meshes in world space, for an object that
    // never moves; any other kind is an ordinary object.
    virtual int32_t CrearObjetoGraficoTipo(const char* carpeta, const char* modelo,
                                           int32_t /*tipo*/) {
        return CrearObjetoGrafico(carpeta, modelo);
    }
    // The object of an id; null when there is none.
    virtual IObjetoGrafico* DarObjetoGrafico(int32_t id) = 0;
    virtual void DestruirObjetoGrafico(int32_t id) = 0;
    // Leaves a corpse of the named corpse definition in the pose of the object, with the
    // colour index, turned and placed; a name without a corpse definition leaves none. A scenery
    // without corpses leaves none.
    virtual void CrearCadaver(const char* /*nombre*/, int32_t /*color*/,
                              const TCuaternion& /*orientacion*/, const TVector3& /*posicion*/,
                              IObjetoGrafico* /*objeto*/) {}
    // A new net entity, owned by the visual world until released; null when none is made.
    virtual IEntidadGraficaRed* CrearEntidadGraficaRed() { return nullptr; }
    virtual void LiberarEntidadGraficaRed(IEntidadGraficaRed* /*red*/) {}

    // A route line drawn this frame through the points, closed back to the first or open; the
    // flag marks a troop that is not selected.
    virtual void DibujarLineaRuta(const TVector3* /*puntos*/, int32_t /*numPuntos*/,
                                  bool /*cerrada*/, bool /*noSeleccionada*/) {}
    // A range ring of a kind around the centre; its id, -1 when none was made.
    virtual int32_t CrearAnillo(const TVector3& /*centro*/, float /*radio*/, int32_t /*tipo*/,
                                bool /*marcado*/) {
        return -1;
    }
    virtual void MoverAnillo(int32_t /*id*/, const TVector3& /*centro*/) {}
    virtual void DestruirAnillo(int32_t /*id*/) {}
    // A stock screen texture by number (34 and 36 frame the troop icons); null for none.
    virtual CSuperficie* DarTexturaMarco(int32_t /*numero*/) { return nullptr; }
    // A structure's model with a remembered copy, from the model file in the folder, smooth in
    // the fog when asked; its id, or -1 when none was made (a scenery without them makes none).
    virtual int32_t CrearObjetoConMemoria(const char* /*carpeta*/, const char* /*modelo*/,
                                          bool /*suaveNiebla*/) {
        return -1;
    }
    // The object of an id; null when there is none.
    virtual IObjetoGraficoConMemoria* BuscarObjetoConMemoria(int32_t /*id*/) { return nullptr; }
    virtual void LiberarObjetoConMemoria(int32_t /*id*/) {}
};
