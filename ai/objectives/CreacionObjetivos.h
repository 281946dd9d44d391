#pragma once
// Objectives come from three places: a mission script names a kind and gives its values, the
// strategies make concrete objectives themselves, and loading re-creates each objective empty
// from its type code before its record is read. Here are the kinds' names, both factories and
// the script creators, the troop-need factory, and the objective every kind that has no class
// of its own yet is made as.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/tactics/ParametrosIA.h"

class CMundo;

// An objective of a kind whose own class has not landed: it keeps its type code, what its
// creator looked up (a destination, a leader troop, a village, a fortress, the objective it is
// about, the troops it is about), the roles its troops came with and the script's parameters,
// and gives the type's constant answers. It plans nothing: a settled kind lists no free troops.
class CObjetivoProvisional : public CObjetivo {
public:
    explicit CObjetivoProvisional(int32_t tipo) : tipo(tipo) {}
    void Preparar() override { preparado = true; }
    void Comenzar() override { comenzado = true; }
    int32_t GetTipo() const override { return tipo; }
    int32_t PotenciaDeseada() const override { return 0; }
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}
    bool EstaAsentado() const override;
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    std::unique_ptr<TRolTropa> DarRolTropa(int32_t idTropa) const override;
    // The base's keywords, and every name and value pair kept for the script.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The base's flags, else a bool the script set.
    bool GetFlag(const char* nombre) const override;
    // The destination, else (0, 0).
    void GetPosicion(TVector2D* punto) const override;
    int32_t DarIdPueblo() const override { return pueblo; }
    // The base record, then the looked-up values (roles and parameters are not kept).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    bool EstaPreparado() const { return preparado; }
    bool EstaComenzado() const { return comenzado; }
    // The role the troop came with, or null.
    const TRolTropa* DarRol(int32_t idTropa) const;
    void PonerDestino(const TVector2D& punto) {
        destino = punto;
        tieneDestino = true;
    }
    bool DarDestino(TVector2D* punto) const;
    void PonerLider(int32_t idTropa) { lider = idTropa; }
    int32_t DarLider() const { return lider; }
    void PonerObjetivoAsociado(int32_t idObjetivo) { objetivoAsociado = idObjetivo; }
    int32_t DarObjetivoAsociado() const { return objetivoAsociado; }
    void PonerIdPueblo(int32_t idPueblo) { pueblo = idPueblo; }
    void PonerFortaleza(int32_t numero) { fortaleza = numero; }
    int32_t DarFortaleza() const { return fortaleza; }
    void PonerTropasReferidas(std::vector<int32_t> ids) { referidas = std::move(ids); }
    const std::vector<int32_t>& DarTropasReferidas() const { return referidas; }
    const CParametrosIA& DarParametros() const { return parametros; }

private:
    int32_t tipo;
    bool preparado = false;
    bool comenzado = false;
    std::vector<std::pair<int32_t, TRolTropa>> roles;  // by troop handle
    TVector2D destino{};
    bool tieneDestino = false;
    int32_t lider = -1;
    int32_t objetivoAsociado = -1;
    int32_t pueblo = -1;
    int32_t fortaleza = -1;
    std::vector<int32_t> referidas;
    CParametrosIA parametros;
};

// The kind's script name ("ConquistaPueblo2" ...), "Objetivo Desconocido" outside 0 to 24.
const char* NombreTipoObjetivo(int32_t tipo);
// The code of the kind name, compared without regard to case; -1 when unknown.
int32_t BuscarTipoObjetivo(const char* nombre);

// An empty objective of the type for loading (nothing initialised), or null outside 0 to 24.
CObjetivo* CrearObjetivoPorTipo(int32_t tipo);
// A new objective of the type, initialised on the brain by its class with what the kind takes
// when nothing more is known (a zone attack by the influence map, a reinforcement of nothing,
// the map's first fortress or bridge, a support serving nobody at (0, 0)); the kinds that run a
// tactic on a route or a point are initialised by the base alone and have no tactic made this
// way. Null outside 0 to 24 or when that initialisation fails.
CObjetivo* CrearObjetivoIniciado(int32_t tipo, CCerebroIA* cerebro);
// A new objective of the class given to its own Init; null, nothing kept, when that fails.
template <class T, class... Argumentos>
T* CrearObjetivoClase(Argumentos&&... argumentos) {
    auto* objetivo = new T;
    if (objetivo->Init(std::forward<Argumentos>(argumentos)...) != 0) {
        delete objetivo;
        return nullptr;
    }
    return objetivo;
}
// A village conquest of the village `idPueblo`, initialised on the brain's memory element of it,
// that claims the element once started; null without the element.
CObjetivoConquistaPueblo2* CrearConquistaPueblo(CCerebroIA* cerebro, int32_t idPueblo);

// The objective of the kind the first value names, made by the kind's creator from the values
// after it on the strategy's brain, marked as made by a script; neither listed, registered nor
// started. Null with the creator's message (cut to tamMensaje and terminated) on error.
CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta, char* mensaje,
                                  size_t tamMensaje);

// Whether the village conquest objective takes fleeing troops in: while it holds its village
// with a centurion.
bool AcogeHuidos(const CObjetivo* conquista);

// The objective the script value names: *esObjetivo tells whether it is an objective handle
// (a destroyed objective's handle gives null).
CObjetivo* ObjetivoDeHandle(const CValorScript& valor, bool* esObjetivo);
// The id of the live objective a wave objective's "ObjetivoAtracable" value names: 0, or 1 with
// "Error en los parametros" (no handle), "El handle no es de un objetivo" or "Error en el
// objetivo" (gone) in the message.
int IdObjetivoAtracable(const CValorScript& valor, int32_t* id, char* mensaje,
                        size_t tamMensaje);

// An empty troop need of type 0 to 3 for loading, or null.
CNecesidadTropas* CrearNecesidadPorTipo(int32_t tipo);
