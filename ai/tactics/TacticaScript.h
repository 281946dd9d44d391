#pragma once
// A tactic a mission script made by kind name, as it stands until that kind's own class takes
// the script's place: its id, its kind (class name and type id), the troops it was given by
// entity id in the order they came with their role values, and the parameters scripts set. It
// holds them and moves nobody.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/Tactica.h"

// The role value of a troop given without one.
constexpr int32_t kSinRolTactica = -1;

class CTacticaScript : public CTactica {
public:
    // nombreClase is a static text (the kind's class name); tipo its type id.
    CTacticaScript(int32_t id, const char* nombreClase, int32_t tipo)
        : id(id), nombreClase(nombreClase), tipo(tipo) {}

    const char* GetName() const override { return nombreClase; }
    int32_t GetTipo() const override { return tipo; }
    void GetTropas(CLista<int32_t>* lista) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    bool TieneTropas() const override { return !tropas.empty(); }
    // The troop and its role (the int32 the data points to, kSinRolTactica without one); a
    // troop already held is not taken twice.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    // The base record, the id and the troops with their roles. Parameters are not kept yet.
    // 0, or 1 on a damaged block or a count beyond the bytes left.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // A bool parameter the script set; false for any other name.
    bool GetFlag(const char* nombre) const override;
    // Name and value pairs, kept. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    int32_t DarId() const { return id; }
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    const std::vector<int32_t>& DarOpciones() const { return opciones; }
    const CParametrosIA& DarParametros() const { return parametros; }

private:
    int32_t id;
    const char* nombreClase;
    int32_t tipo;
    std::vector<int32_t> tropas;
    std::vector<int32_t> opciones;
    CParametrosIA parametros;
};

// The tactic of the kind a script names (twelve names compared without regard to case, then
// five exactly) on the brain, the kind's arguments after its name: the kind's own class where it
// stands (its creator reads the arguments), else the stand-in with a new id. Null with a Spanish
// message in the caller's text ("Táctica [%s] no reconocida!!!!" for an unknown or missing
// kind).
CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo,
                                const CValorScript* argumentos, int cuenta, char* error,
                                size_t tamError);
// The empty stand-in of a kind scripts still make so whose type id that is, or null.
CTactica* CrearTacticaScriptPorTipo(int32_t tipo);
