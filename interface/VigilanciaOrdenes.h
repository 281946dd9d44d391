#pragma once
// The interface's list of the script's order watches until the pointer orders' work lands: each
// watch waits for one event code, filtered by a unit type, a structure type, an ability or a
// troop name, and sets its script bool handle TRUE once, then leaves the list. Handles are kept
// by their script number and found again at each use, so one the script disposed is skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "world/IVigilanciaOrdenes.h"

class CEntornoScript;
class CMundo;
struct TEnteVigilado;

class CVigilanciaOrdenes : public IVigilanciaOrdenes {
public:
    // One watch, in the fields' order of the list.
    struct TVigilancia {
        int32_t handle = -1;
        int32_t codigo = 0;
        const TDefUnidad* tipoUnidad = nullptr;
        const TDefEstructura* tipoEstructura = nullptr;
        const TDefHabilidad* habilidad = nullptr;
        bool hayTropa = false;
        std::string tropa;
    };

    void VigilarTipoUnidad(int32_t codigo, int32_t handle, const char* tropa,
                           const TDefUnidad* tipo) override;
    void VigilarTipoEstructura(int32_t codigo, int32_t handle, const char* tropa,
                               const TDefEstructura* tipo) override;
    void VigilarHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                          const TDefHabilidad* habilidad) override;
    void QuitarVigilancias(int32_t handle) override;

    // An event of the code with the entities it lists and the ability's name (null: none): every
    // watch of the code that passes its filters, in list order, sets its handle in the world's
    // script and leaves the list. Entities are found in the world; a null world matches no
    // listed entity.
    void NotificarOrden(CMundo* mundo, int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char* nombre);
    // The same with the environment whose handles the watches set (null: none is set).
    void NotificarOrden(CMundo* mundo, CEntornoScript* entorno, int32_t codigo,
                        const TEnteVigilado* entes, int32_t numero, const char* nombre);

    const std::vector<TVigilancia>& DarVigilancias() const { return vigilancias; }
    void Vaciar() { vigilancias.clear(); }

private:
    TVigilancia& Anyadir(int32_t codigo, int32_t handle, const char* tropa);

    std::vector<TVigilancia> vigilancias;
};
