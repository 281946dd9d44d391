#pragma once
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"

class CBatallon;
class CCivilizacion;
class CRuta;

// "Unknown" for any other value, the pending start included.
const char* NombreEstadoMostrarRuta(int32_t estado);

// Squared ranges and ticks of the guide's scans.
constexpr float kRangoDeteccionGuia = 225.0f;
constexpr float kRangoEsperaGuia = 81.0f;
constexpr int32_t kPeriodoExploracionGuia = 15;
constexpr int32_t kTiempoRetornoGuia = 22;
// A remembered enemy this close (squared) to a guide troop is danger.
constexpr float kDistanciaPeligroGuia2 = 900.0f;

// A guide group walking one of the mission's routes ahead of another side's troops: it waits
// for them, walks on while they keep close, turns back to look for them when they fall away and
// runs from danger when allowed to. It never finishes by itself; it aborts with no member left.
class CTacticaMostrarRuta : public CTactica {
public:
    // What the guide is doing.
    enum TEstadoGuia : int32_t {
        ST_UNDEFINED = 0,
        ST_INICIO_PENDIENTE = 1,
        ST_SIN_TROPAS = 2,
        ST_ESPERANDO_APROXIMACION = 3,
        ST_EN_MOVIMIENTO = 4,
        HUYENDO = 5,
    };

    ~CTacticaMostrarRuta() override;
    // The group on the brain's world and the civilization, the route and the side it guides.
    // 0; 1 (the tactic ended) when an argument is missing or the group cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                           CCerebroIA* nuevoCerebro, CRuta* nuevaRuta, CCivilizacion* guiada);

    void End() override;
    // The walking direction from where the group stands: towards the route's longer part.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool TieneTropas() const override;
    // Explorers also join the vanguard list while they lead the march.
    void AddTropa(int32_t idTropa, void* datos) override;
    // The troop leaves the group and the vanguard list; true when the group held it.
    bool QuitarTropa(int32_t idTropa) override;
    bool EstaCombatiendo() const override;
    TVector2D GetPosicion() const override;
    // "RangoDeteccionTropas" with a number: the detection range is its square. Always 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The owner's options.
    void PonerHacerLaEstatua(bool valor) { hacerLaEstatua = valor; }
    void PonerPuedeHuir(bool valor) { puedeHuir = valor; }
    void PonerAgresivo(bool valor) { agresivo = valor; }
    void PonerExploradoresAdelantados(bool valor) { exploradoresAdelantados = valor; }
    // Squared ranges, as they are compared.
    void PonerRangoDeteccion(float rango2) { rangoDeteccion = rango2; }
    void PonerRangoEspera(float rango2) { rangoEspera = rango2; }

    CBatallon* DarBatallon() const { return batallon; }
    int32_t DarEstadoGuia() const { return estadoGuia; }
    bool DarDireccion() const { return direccion; }
    bool EstaVolviendo() const { return volviendo; }
    int32_t DarTiempoRetorno() const { return tiempoRetorno; }
    float DarRangoDeteccion() const { return rangoDeteccion; }
    float DarRangoEspera() const { return rangoEspera; }
    bool DarHacerLaEstatua() const { return hacerLaEstatua; }
    bool DarPuedeHuir() const { return puedeHuir; }
    bool DarAgresivo() const { return agresivo; }
    bool DarExploradoresAdelantados() const { return exploradoresAdelantados; }
    const CLista<int32_t>& DarTropasCerca() const { return tropasCerca; }
    const CLista<int32_t>& DarExploradores() const { return exploradores; }

private:
    void Reiniciar();
    // Whether a remembered enemy stands near a live troop of the group.
    bool HayPeligro() const;
    void Huir();
    void Explorar();
    void Caminar(bool sentido);
    void PasoSinTropas();
    void PasoEsperando();
    void PasoEnMovimiento();
    // Whether the group is still on its way along this route in the normal sense (the route
    // action with its direction option clear, unfinished or back at the route's start).
    bool SigueEnLaRuta() const;

    CCivilizacion* civilizacion = nullptr;
    CRuta* ruta = nullptr;
    CBatallon* batallon = nullptr;  // owned
    CLista<int32_t> tropasCerca;
    CCivilizacion* civilizacionGuiada = nullptr;
    bool hacerLaEstatua = false;
    bool puedeHuir = true;
    bool agresivo = false;
    CLista<int32_t> exploradores;
    int32_t estadoGuia = ST_UNDEFINED;
    bool direccion = false;
    float rangoDeteccion = kRangoDeteccionGuia;
    float rangoEspera = kRangoEsperaGuia;
    int32_t cuentaExploracion = kPeriodoExploracionGuia;
    int32_t tiempoRetorno = 0;
    bool tropaCerca = false;
    TVector2D puntoCerca{};
    bool volviendo = false;
    bool exploradoresAdelantados = true;
};

extern const char kNombreTacticaMostrarRuta[];
