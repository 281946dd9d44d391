#pragma once
// A computer player's tactic as the script reaches it until the tactics' own work lands: its id,
// its kind (class name and type code), the AI brain of the strategy that made it (whose
// civilization it plays for), the troops it was given by entity id in the order they came, and
// the parameters scripts set. It holds them and moves nobody.
#include <cstdint>
#include <vector>

#include "ai/tactics/ParametrosIA.h"

class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CTropa;
class CValorScript;

// The role value of a troop given without one.
constexpr int32_t kSinRolTactica = -1;

class CTactica {
public:
    explicit CTactica(int32_t id, const char* nombreClase = "CTactica", int32_t tipo = 0)
        : id(id), nombreClase(nombreClase), tipo(tipo) {}
    virtual ~CTactica() = default;

    // Keeps the brain of the strategy that makes (or, after a load, holds) the tactic. 0.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro);
    int32_t DarId() const { return id; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    // The civilization the tactic plays for: its brain's; null without a brain.
    CCivilizacion* DarCivilizacion() const;
    // The class name a script compares ("CTacticaCazaYCaptura").
    const char* GetName() const { return nombreClase; }
    int32_t GetTipo() const { return tipo; }
    bool EstaActiva() const { return activa; }
    void PonerActiva(bool nueva) { activa = nueva; }

    // Takes the troop with the option value (kept with it). True when it was taken: a troop
    // the tactic holds already is not taken again.
    virtual bool AnyadirTropa(CTropa* tropa, int32_t opcion);
    // Takes each troop as AnyadirTropa does, in order.
    virtual void AnyadirTropas(const std::vector<CTropa*>& tropas, int32_t opcion);
    bool TieneTropa(int32_t idTropa) const;
    // The troop and its option leave the tactic; nothing when it does not hold it.
    void QuitarTropa(int32_t idTropa);
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    const std::vector<int32_t>& DarOpciones() const { return opciones; }

    // Name and value pairs from the script.
    void SetParam(const CValorScript* valores, int cuenta) { parametros.Poner(valores, cuenta); }
    // A bool parameter the script set; false for any other name.
    bool GetFlag(const char* nombre) const { return parametros.DarBool(nombre, false); }
    const CParametrosIA& DarParametros() const { return parametros; }

    // Its id, its active flag and its troops with their options; the kind goes before it (the
    // handle's type code). Parameters are not kept yet. 0, or 1 on a damaged block.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    int32_t id;
    CCerebroIA* cerebro = nullptr;
    const char* nombreClase;
    int32_t tipo;
    bool activa = false;
    std::vector<int32_t> tropas;
    std::vector<int32_t> opciones;
    CParametrosIA parametros;
};

// The tactic of the kind a script names (twelve names compared without regard to case, then five
// exactly), made by the strategy of the brain with a new id; null with "Táctica [%s] no
// reconocida!!!!" for an unknown or missing kind.
CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo);
// An empty tactic of the kind's type code (1 to 17, the kinds in the order above) for loading,
// or null.
CTactica* CrearTacticaPorTipo(int32_t tipo);
