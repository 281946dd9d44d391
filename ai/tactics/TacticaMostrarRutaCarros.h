#pragma once
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"

class CCivilizacion;
class CConvoy;
class CRuta;
class CTropa;

// Ranges and gaps of the cart column.
constexpr float kRangoDeteccionCarros = 50.0f;
constexpr float kRangoCercaniaCarros = 5.0f;
constexpr float kSeparacionTropasCarros = 8.0f;
constexpr float kSeparacionCarroCarros = 4.0f;

// A column of carts, each with its guard, led along mission routes ahead of another side's
// troops: each cart advances only as far as those troops have gone ahead on its route, keeping
// a gap behind them and behind the cart in front. It never finishes by itself.
class CTacticaMostrarRutaCarros : public CTactica {
public:
    ~CTacticaMostrarRutaCarros() override;
    // The side whose troops are guided. 0.
    int Init(CCerebroIA* nuevoCerebro, CCivilizacion* guiada);
    // A cart at the end of the column, with at most two guards, on the route. 1 for cart -1, a
    // missing or empty guard list, no route, or a cart that cannot start.
    int AnyadirConvoy(int32_t idCarro, const CLista<int32_t>* guardias, CRuta* ruta);
    // The cart leaves the column; 1 for -1 or a cart it does not hold.
    int QuitarConvoy(int32_t idCarro);
    void PonerRangoDeteccionTropas(float rango) { rangoDeteccion = rango; }
    void PonerRangoCercaniaARuta(float rango) { rangoCercania = rango; }

    void End() override;
    // Every cart takes its route in column order; false at the first that cannot.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    void DebugDraw(IRenderContext* contexto) override;
    // The guided side, the carts each in its record, the ranges and gaps. A load fails (1) for an
    // unknown civilization, a count beyond the bytes left or a cart that does not load.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CLista<CConvoy*>& DarConvoyes() const { return convoyes; }
    CCivilizacion* DarCivilizacionGuiada() const { return civilizacionGuiada; }
    float DarRangoDeteccion() const { return rangoDeteccion; }
    float DarRangoCercania() const { return rangoCercania; }

private:
    void Reiniciar();
    void VaciarConvoyes();
    // One cart's drive, with the cart ahead of it (null for the head or behind a lost one).
    void Conducir(CConvoy* convoy, CConvoy* delante);
    // How far along the cart's route ahead the nearest counted troop stands; false when none
    // does. alFinal: the route ends within reach and a troop stands at its last stretch.
    // hastaCarro: how far the rear guard of the cart ahead stands on that route, -1 when it is
    // not on it.
    bool DistanciaLibre(const CTropa& carro, CConvoy* delante, float* distancia, float* separacion,
                        bool* alFinal, float* hastaCarro) const;
    // The nearest of the troops standing near the route, along it; false when none counts.
    // enUltimo: one of them stands at the route's last stretch.
    bool DistanciaEnRuta(const CLista<int32_t>& tropas, const CLista<TVector2D>& ruta,
                         float* distancia, bool* enUltimo) const;
    void Detener(CConvoy* convoy, const CTropa& carro);
    void Avanzar(CConvoy* convoy, float distancia);
    [[nodiscard]] int SerializarConvoyes(CArchivo* archivo, CContextoSerializacion* contexto);

    CCivilizacion* civilizacionGuiada = nullptr;
    CLista<CConvoy*> convoyes;  // owned, head of the column first
    float rangoDeteccion = kRangoDeteccionCarros;
    float rangoCercania = kRangoCercaniaCarros;
    float separacionTropas = kSeparacionTropasCarros;
    float separacionCarro = kSeparacionCarroCarros;
};

extern const char kNombreTacticaMostrarRutaCarros[];
