#pragma once
// The effect pools: for each of the 18 effect types a fixed number of instances built once, handed
// out by type with a handle of a never-repeating id and a priority, taken back when released.
// When a type's pool is spent, some types may take over a live instance that was not seen in the
// last frame or, for others, one of lower priority. It also serves the world's effect service:
// the simulation reaches the effects by handle through it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/PoolMemoria.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/ListaEfectos.h"
#include "world/IGestorEfectos.h"

class CRenderContext;
class ISalidaEstadistica;

constexpr int32_t kNumTiposEfecto = 18;

// Effect types of the 3D engine.
enum TTipoEfecto : int32_t {
    EFECTO_FUEGO = 0,
    EFECTO_HUMO_CHIMENEA = 1,
    EFECTO_HUMO_FLECHA = 2,
    EFECTO_HUMO_IMPACTO = 3,
    EFECTO_HUMO_NEGRO = 4,
    EFECTO_ONDA_AGUA = 5,
    EFECTO_PIEZAS_ROTAS = 6,
    EFECTO_FUEGO_CON_HUMO_NEGRO = 7,
    EFECTO_HUMO_IMPACTO_CON_PIEZAS = 8,
    EFECTO_HUMO_DESTRUCCION_CON_PIEZAS = 9,
    EFECTO_HUMO_DESTRUCCION = 10,
    EFECTO_HUMO_RASTRO = 11,
    EFECTO_FUEGO_CON_HUMO_NEGRO_PUERTA = 12,
    EFECTO_MAGIA = 13,
    EFECTO_FUEGO_PRADERA = 14,
    EFECTO_HUMO_PRADERA = 15,
    EFECTO_FUEGO_CON_HUMO_PRADERA = 16,
    EFECTO_AURA = 17,
};

// The type's name; null for 17 and for numbers outside 0 to 16.
const char* NombreTipoEfecto(int32_t tipo);

class CGestorEfectos : public IGestorEfectos {
public:
    CGestorEfectos() = default;
    ~CGestorEfectos() override { End(); }
    CGestorEfectos(const CGestorEfectos&) = delete;
    CGestorEfectos& operator=(const CGestorEfectos&) = delete;

    // Builds every pool for the owner list; 0, or 1 when an instance could not be built.
    [[nodiscard]] int32_t Init(CListaEfectos* nuevoDueno);
    // Deletes every instance and empties the particle arena.
    void End();

    // A new instance of the type with its defaults and buffers; null for a type without a class
    // or when it cannot be built.
    CEfecto* CrearEfecto(int32_t tipo);
    // A free instance of the type (or one taken over) for the caller to Init; null when none.
    CEfecto* LanzarEfecto(int32_t tipo, THandleEfecto* handle, const TVector3* punto,
                          CRenderContext* vista, uint32_t prioridad);
    // Back to its pool; the caller unregisters it first. Nothing for a handle not live.
    void Liberar(const THandleEfecto* handle);
    CEfecto* BuscarEfecto(const THandleEfecto* handle) const;
    // The live instance of a manager id of any type; null when none.
    CEfecto* BuscarPorId(int32_t id, THandleEfecto* handle = nullptr) const;
    void* ReservarParticulas(int32_t bytes) { return arena.Reservar(bytes); }
    int32_t ContarEnUso(int32_t tipo) const;
    int32_t DarTamPool(int32_t tipo) const;
    // One line a type: its name, instances in use and pool size, in red when the pool is full.
    void DibujarContadores(CRenderContext* contexto) const;
    void DibujarContadores(ISalidaEstadistica& salida) const;
    bool IsIniciado() const { return iniciado; }

    // --- the world's effect service ---
    int32_t LanzarEfecto(int32_t tipo, const TVector3& punto, int32_t vista,
                         int32_t prioridad) override;
    bool ExisteEfecto(int32_t handle) override { return BuscarPorId(handle) != nullptr; }
    // A meadow fire set up with its flames' and its smoke's six values.
    void IniciarFuegoPradera(int32_t handle, const float (&fuego)[kParametrosFuegoPradera],
                             const float (&humo)[kParametrosFuegoPradera]) override;
    void RegistrarEfecto(int32_t handle) override;
    // Option 1 tints the effect with the terrain's light.
    void PonerOpcionEfecto(int32_t handle, uint32_t opcion) override;
    // The owner's point joins or leaves the sources of the effect of that id.
    void AnyadirPuntoEfecto(int32_t handle, TPuntoEfecto* punto) override;
    void QuitarPuntoEfecto(int32_t handle, TPuntoEfecto* punto) override;
    // Against the latest pass's view; inside when nothing has been drawn yet.
    int TestEsfera(const TVector3& centro, float radio) override;
    TManejadorEfecto LanzarEfectoPrioridad(int32_t tipo, const TVector3& punto, int32_t vista,
                                           int32_t prioridad) override;
    bool BuscarEfecto(const TManejadorEfecto& efecto) override {
        return BuscarEfecto(&efecto) != nullptr;
    }
    void ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                          const TParametrosEfecto& parametros) override;
    void RegistrarManejador(const TManejadorEfecto& efecto) override;
    void DesregistrarManejador(const TManejadorEfecto& efecto) override;
    bool EstaRegistrado(const TManejadorEfecto& efecto) override;
    void ActivarEfecto(const TManejadorEfecto& efecto, bool activo) override;
    bool EstaActivoEfecto(const TManejadorEfecto& efecto) override;
    void ReiniciarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override;
    void ColocarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override;
    void PonerPuntoInicioEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override;
    void PonerIntensidadEfecto(const TManejadorEfecto& efecto, float intensidad) override;
    void MostrarEfecto(const TManejadorEfecto& efecto, bool mostrado) override;
    void PonerModoEfecto(const TManejadorEfecto& efecto, int32_t modo) override;
    // Water rings only; false for any other type.
    bool EmitirOndaAgua(const TManejadorEfecto& efecto, const TVector3& punto, float paso,
                        const TManejadorEfecto& maestra) override;
    void LiberarTrasActualizaciones(const TManejadorEfecto& efecto,
                                    int32_t actualizaciones) override;

private:
    struct TRanura {
        int32_t id = 0;
        std::unique_ptr<CEfecto> instancia;
        bool enUso = false;
        uint32_t prioridad = 0;
        // Set up since its launch; one registered without is given its type's defaults.
        bool configurada = false;
    };
    struct TPool {
        std::vector<TRanura> ranuras;
        std::vector<TRanura*> vivas;
        std::vector<TRanura*> libres;
    };

    bool ConstruirPool(int32_t tipo);
    void Asignar(TRanura* ranura, int32_t tipo, THandleEfecto* handle, uint32_t prioridad);
    TRanura* BuscarRanura(const THandleEfecto& handle) const;
    TRanura* Relevable(TPool& pool, int32_t tipo, uint32_t prioridad) const;

    bool iniciado = false;
    TPool pools[kNumTiposEfecto];
    int32_t siguienteId = 1;
    CPoolMemoria arena;
    bool construido = false;
    CListaEfectos* dueno = nullptr;
};
