#pragma once
// An escort's guard: the troops recruited from the side's free troops to guard one troop (the
// escorted troop), their records, and the watch over the escorted troop. The group listens to
// its troops, so that a troop made out of a guard stays with the escort and a replaced escorted
// troop ends it. Troops are held by id and looked up each time.
#include <cstdint>
#include <vector>

#include "troops/ReceptorTropa.h"

class CArchivo;
class CCerebroIA;
class CColocacionEscolta;
class CContextoSerializacion;
class CMundo;
class CTropa;

// Roles of the guards: the outer ring shoots, the inner ring holds the pikes.
enum : int32_t {
    ROL_ESCOLTA_ARQUEROS = 0,
    ROL_ESCOLTA_PIQUEROS = 1,
};

// The one kind of escort there is: four archer troops and four pikemen troops.
constexpr int32_t kTipoEscoltaPiquerosYArqueros = 1;
// Kinds run from 0 to this one.
constexpr int32_t kTipoEscoltaMaximo = 7;
// Ticks a guard counts as fighting after it last fought.
constexpr int32_t kCuentaCombateGuardia = 30;

struct TGuardiaEscolta {
    int32_t idTropa = -1;
    int32_t rol = ROL_ESCOLTA_ARQUEROS;
    // Placement side 0-3 and ring 0-1.
    int32_t lado = 0;
    int32_t anillo = 0;
    // Kept and saved, never read.
    int32_t reservado[2] = {};
    bool colocado = false;
    bool segundo = false;
    int32_t cuentaCombate = 0;
    // Ticks before a displaced guard is sent to its place again.
    int32_t cuentaReintento = 0;
    float velocidadBase = 0.0f;
    float velocidadActual = 0.0f;
    float destino[2] = {};
    // Where it stood and faced when the defence began.
    float posicionGuardada[2] = {};
    float rumboGuardado = 0.0f;
};

// What an escort kind recruits: troops and soldiers wanted of each role.
struct TComposicionEscolta {
    int32_t tipo = 0;
    int32_t arqueros = 0;
    int32_t soldadosArquero = 0;
    int32_t piqueros = 0;
    int32_t soldadosPiquero = 0;
    int32_t reservado = 0;
};

// The composition of the kind (0 to kTipoEscoltaMaximo); null for any other.
const TComposicionEscolta* DarComposicionEscolta(int32_t tipo);
// The world a loaded escort takes: the context's, else its AI brain's.
CMundo* MundoDeContexto(CContextoSerializacion* contexto);

class CGrupoEscolta : public CReceptorTropa {
public:
    CGrupoEscolta() = default;
    ~CGrupoEscolta() override { End(); }
    CGrupoEscolta(const CGrupoEscolta&) = delete;
    CGrupoEscolta& operator=(const CGrupoEscolta&) = delete;

    // Ends and resets, then takes the kind, world, escorted troop and placement: the escorted
    // troop's brain halts, is told its route is to be approached, and drops both attitudes.
    // 1 for a kind above kTipoEscoltaMaximo, a negative id or an id that is no live troop.
    [[nodiscard]] int Init(CMundo* nuevoMundo, int32_t nuevoTipo, int32_t idTropa,
                           CColocacionEscolta* nuevaColocacion);
    // Inactive; the troops that listen to the group stop doing so.
    void End();
    // The archers and then the pikemen of the kind's composition, each the free troop of its
    // class nearest to the escorted troop; the escorted troop itself, when offered, goes back
    // free. 1 while inactive or when the brain has no troop manager, else 0.
    [[nodiscard]] int Reclutar(CCerebroIA* cerebro);
    // Once per tick: dead guards dropped (the last record takes the freed place), the escorted
    // troop looked up again, the fight countdowns kept. A loss sets the changed flag.
    void Refrescar();
    // Every record loses its placed flag (while active).
    void LimpiarColocados();
    // Every live guard's position and heading go into its record; placed flags cleared.
    void GuardarPosiciones();

    // A troop split off a guard: nothing to do, it belongs to nobody's escort.
    void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) override;
    // The new troop listens to the group; a replaced escorted troop is lost to it.
    void TropaDerivada(int32_t idTropa, int32_t idNueva) override;

    // Between block steps: kind, escorted id and reference, guard count, the records each in a
    // block, the two recruited counts and the changed flag. A load takes the world from the
    // context (or its brain) and fails (1) for counts beyond the bytes left.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    int32_t DarTipo() const { return tipo; }
    int32_t DarIdEscoltado() const { return idEscoltado; }
    // The escorted troop while the group still knows it and it lives; else null.
    CTropa* DarEscoltado() const;
    CMundo* DarMundo() const { return mundo; }
    int32_t DarNumGuardias() const { return numGuardias; }
    TGuardiaEscolta* DarGuardia(int32_t indice);
    const TGuardiaEscolta* DarGuardia(int32_t indice) const;
    // The record of that troop; null when none holds it.
    TGuardiaEscolta* BuscarGuardia(int32_t idTropa);
    // The live troop of the record; null otherwise.
    CTropa* DarTropa(const TGuardiaEscolta& guardia) const;
    int32_t DarReclutados(int32_t rol) const;
    bool EstaCambiado() const { return cambiado; }
    // Some record has no placement slot (false while inactive).
    bool HayGuardiaSinColocar() const;

private:
    void Reiniciar();
    // Recruits n troops of the role's class of s soldiers each; 0.
    int ReclutarRol(CCerebroIA* cerebro, int32_t rol, int32_t n, int32_t soldados);
    void AnyadirGuardia(int32_t idTropa, int32_t rol);
    void QuitarGuardia(int32_t indice);
    // The group becomes the listener of the troop (with a brain), which drops both attitudes.
    void Escuchar(CTropa* tropa, bool soltarActitudes);
    void DejarDeEscuchar(int32_t idTropa);
    [[nodiscard]] int SerializarGuardias(CArchivo* archivo);

    bool activo = false;
    int32_t tipo = 8;
    int32_t idEscoltado = -1;
    // Cleared when the escorted troop was lost or replaced.
    bool conEscoltado = false;
    CMundo* mundo = nullptr;
    CColocacionEscolta* colocacion = nullptr;
    int32_t numGuardias = 0;
    std::vector<TGuardiaEscolta> guardias;
    int32_t reclutados[2] = {};
    bool cambiado = false;
};
