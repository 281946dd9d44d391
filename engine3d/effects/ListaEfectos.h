#pragma once
// The home of every graphic entity of the world: it hands out ids, steps the entities once per
// logic tick on its own clock (66 ms a step), blends them once per frame, culls them against the
// view and draws them in three passes. It owns the effects manager and the particle texture
// cells, and carries out the delayed releases of pooled effects.
//
// The scenery makes it at its start (Init), gives it the terrain once that is loaded
// (PonerTerreno), steps it in its per-tick update (Actualizar), blends it in its frame
// preparation (Interpolar) and draws passes 2, 0 and 1 in their places of its render
// (DibujarPasada). Its particle generators and effect tints go through LanzarGeneradorParticulas,
// PonerColorEfecto and LiberarEfecto.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "render/device/RecursoDispositivo.h"
#include "world/IGestorEfectos.h"

class CCacheTexturas;
class CEntidadGrafica;
class CEscenarioVisual;
class CGestorEfectos;
class CRenderContext;
class CRenderDevice;
class CTerrenoVisual;
class ICampoViento;
struct TGeneradorParticulas;

using THandleEfecto = TManejadorEfecto;

constexpr int32_t kCapacidadOrden = 4096;
constexpr int32_t kNumPasadas = 3;

class CListaEfectos : public CRecursoDispositivo {
public:
    CListaEfectos();
    ~CListaEfectos() override;
    CListaEfectos(const CListaEfectos&) = delete;
    CListaEfectos& operator=(const CListaEfectos&) = delete;

    // Loads the texture cells and builds every effect pool; 0, the cells' error, or the
    // manager's.
    [[nodiscard]] int32_t Init(CEscenarioVisual* escenario, CCacheTexturas* cache,
                               CRenderDevice* dispositivo, plat::GfxSystem* directDraw);
    // Deletes the entities it owns and the manager with every pooled effect.
    void End();

    void Liberar() override {}
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

    // The entity's id; ids start at 0 after every Init.
    int32_t Registrar(CEntidadGrafica* entidad);
    // Nothing for an id that is not registered.
    void Desregistrar(int32_t id);
    bool IsRegistrado(int32_t id) const { return vivas.count(id) != 0; }
    int32_t DarNumRegistradas() const { return int32_t(vivas.size()); }

    // Once per logic tick.
    void Actualizar();
    // Once per frame: every shown entity.
    void Interpolar(void* contexto, float t);
    // Culls and draws the entities of the pass (2, 0 and 1 each frame) by greater sort key;
    // equal keys keep registration order.
    void DibujarPasada(CRenderContext* vista, int32_t pasada);

    // The effect stops after that many updates and goes back to its pool once it has ended. The
    // number of releases pending.
    int32_t EncolarLiberacion(const THandleEfecto* handle, int32_t actualizaciones);
    void CancelarLiberacion(const THandleEfecto* handle);
    // The list deletes the registered entity once it is no longer active.
    void EntregarEntidad(CEntidadGrafica* entidad);
    // Stops the effects of the type within radio of the point.
    void DetenerEfectosCercanos(const TVector3* punto, float radio, int32_t tipo);

    // The mission's particle generator as an effect: chimney smoke, registered, switched on,
    // placed, scaled and drifting in the wind. 0 with the manager id, -1 when no instance is
    // free, else the effect's error.
    [[nodiscard]] int32_t LanzarGeneradorParticulas(const TGeneradorParticulas& generador,
                                                    ICampoViento* viento, int32_t* idEfecto);
    // By manager id; nothing for an id that names no live effect.
    void PonerColorEfecto(int32_t id, uint32_t color);
    void LiberarEfecto(int32_t id);

    void PonerTerreno(CTerrenoVisual* nuevo) { terreno = nuevo; }
    CTerrenoVisual* DarTerreno() const { return terreno; }
    // The terrain's brightness nearest to (x, z), 0 to 255; 255 without a terrain.
    uint32_t DarBrilloTerreno(float x, float z) const;
    // The weather's wind, which the scenery hands on every tick; still (0, 0, 0) without weather.
    TVector3 DarViento() const { return viento; }
    void PonerViento(const TVector3& nuevo) { viento = nuevo; }
    uint32_t DarPasosSegundo() const;
    // What its entities make their device objects with; null before Init.
    CRenderDevice* DarRenderDevice() const { return dispositivo; }
    plat::GfxSystem* DarDirectDraw() const { return directDraw; }
    CGestorEfectos* DarGestor() const { return gestor.get(); }
    const CTexturasEfectos& DarTexturas() const { return texturas; }
    CTexturasEfectos& DarTexturas() { return texturas; }
    CEscenarioVisual* DarEscenario() const { return escenario; }
    // The view of the latest pass, which launches from the world test against.
    CRenderContext* DarUltimaVista() const { return ultimaVista; }
    uint32_t DarNumActualizaciones() const { return actualizaciones; }
    int32_t DarNumLiberacionesPendientes() const { return int32_t(pendientes.size()); }

private:
    struct TLiberacion {
        int32_t restantes;
        THandleEfecto handle;
    };

    void BorrarEntregadas();
    void AtenderLiberaciones();
    void BorrarPropias();
    CEntidadGrafica* Buscar(int32_t id) const;

    bool iniciada = false;
    // Ids grow with every registration, so id order is registration order.
    std::map<int32_t, CEntidadGrafica*> vivas;
    int32_t siguienteId = 0;
    uint32_t actualizaciones = 0;
    CRenderDevice* dispositivo = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    CEscenarioVisual* escenario = nullptr;
    CCacheTexturas* cache = nullptr;
    std::vector<CEntidadGrafica*> orden;
    CTexturasEfectos texturas;
    CTerrenoVisual* terreno = nullptr;
    std::vector<TLiberacion> pendientes;
    std::unique_ptr<CGestorEfectos> gestor;
    std::vector<CEntidadGrafica*> entregadas;
    CRenderContext* ultimaVista = nullptr;
    bool registradaDispositivo = false;
    TVector3 viento;
};
