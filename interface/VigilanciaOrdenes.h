#pragma once
// The interface's list of the script's order watches: each watch waits for one event code,
// filtered by a unit type, a structure type, an ability or a troop name, and sets its script bool
// handle TRUE once, then leaves the list. Handles are kept by their script number and found again
// at each use, so one the script disposed is skipped. The list is saved with the interface.
#include <cstdint>
#include <string>
#include <vector>

#include "world/IVigilanciaOrdenes.h"

class CArchivo;
class CContextoSerializacion;
class CEntornoScript;
class CMundo;
class IInterfazJuego;
struct TEnteVigilado;

// One watch, in the fields' order of the saved list.
struct TVigilancia {
    int32_t handle = -1;
    int32_t codigo = 0;
    int32_t reservado = 0;
    const TDefUnidad* tipoUnidad = nullptr;
    const TDefEstructura* tipoEstructura = nullptr;
    const TDefHabilidad* habilidad = nullptr;
    bool hayTropa = false;
    std::string tropa;

    // Handle number, code, reserved word, the three definitions by name and the troop name.
    // Loading fails (1) on a short archive, a name past the bytes left, a definition that is not
    // found or a handle that is no bool handle of the environment (null: none is checked).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                                 CEntornoScript* entorno);
};

class CVigilanciaOrdenes : public IVigilanciaOrdenes {
public:
    // Empties the list and takes its owner; 0.
    int32_t Init(IInterfazJuego* nuevo);
    void End();
    bool EstaInicializada() const { return inicializada; }
    IInterfazJuego* DarPropietario() const { return propietario; }

    // The registrations: the watch of the code for the handle (its number), the troop name
    // (null: any) and one type filter (null: any).
    void Anyadir(int32_t codigo, int32_t handle, const char* tropa, const TDefUnidad* tipo,
                 int32_t reservado = 0);
    void AnyadirEstructura(int32_t codigo, int32_t handle, const char* tropa,
                           const TDefEstructura* tipo, int32_t reservado = 0);
    void AnyadirHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                          const TDefHabilidad* habilidad, int32_t reservado = 0);
    void QuitarHandle(int32_t handle);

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

    // The count, then each watch. A load empties the list first and keeps only a whole one: the
    // first failure leaves the list empty and is returned. Saving drops the watches whose handle
    // the script has disposed. The environment is the context's, else the world's script's.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    const std::vector<TVigilancia>& DarVigilancias() const { return vigilancias; }
    void Vaciar() { vigilancias.clear(); }

private:
    TVigilancia& Nueva(int32_t codigo, int32_t handle, const char* tropa, int32_t reservado);
    [[nodiscard]] int Cargar(CArchivo* archivo, CContextoSerializacion* contexto,
                             CEntornoScript* entorno);

    bool inicializada = false;
    IInterfazJuego* propietario = nullptr;
    std::vector<TVigilancia> vigilancias;
};
