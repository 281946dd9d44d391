#pragma once
// The strategy the script function CrearEstrategiaDefensiva makes: the base behaviour with a debug
// view of the script zones. It owns a list of tactics of its own (its elements), stepped before
// the base step and drawn after the zones; the script gives it none (AnyadirTactica ignores the
// tactic), so the list stays empty in a game. Saved games store it with a type the strategy
// factory does not make, so a game holding one does not load; the elements are not saved.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/strategies/Estrategia.h"
#include "ai/tactics/Tactica.h"

class CEstrategiaDefensiva : public CEstrategia {
public:
    ~CEstrategiaDefensiva() override { End(); }
    // Each element's step, then the base step.
    void Update() override;
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaDefensiva; }
    // Deletes each element, then the base.
    void End() override;
    int32_t GetTipo() const override { return ESTRATEGIA_DEFENSIVA; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The world's script zones, then each element's view.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    int Init(CMundo* mundo);

    // Takes the tactic as an element of its own; a null one is ignored.
    void AnyadirElemento(std::unique_ptr<CTactica> elemento);
    size_t DarNumElementos() const { return elementos.size(); }

private:
    std::vector<std::unique_ptr<CTactica>> elementos;
};
