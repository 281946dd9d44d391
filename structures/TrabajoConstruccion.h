#pragma once
// What a scaffold asks of its builder troops' own building work: how much a troop's work counts
// this tick, and the troop stopping, giving the work up or going on to the next site. The default
// asks the troop itself where it can answer; giving up and going on wait for the troops' building
// orders, and until then do nothing.
class CTropa;

class ITrabajoConstruccion {
public:
    virtual ~ITrabajoConstruccion() = default;

    // The work the troop adds this tick, raised by a building ability its action carries.
    virtual float AjustarTrabajo(CTropa* tropa, float trabajo);
    // The scaffold let the troop go: its soldiers are taken off the work.
    virtual void DejarConstruccion(CTropa* tropa);
    // The troop gives its construction up and leaves the scaffold.
    virtual void AbortarConstruccion(CTropa* /*tropa*/) {}
    // The troop's scaffold is finished: it joins the next unfinished one near it, if any.
    virtual void ContinuarConstruccion(CTropa* /*tropa*/) {}
};

// The service every scaffold uses; never null.
ITrabajoConstruccion* DarTrabajoConstruccion();
// Plugs the troops' work in; null brings the default back.
void PonerTrabajoConstruccion(ITrabajoConstruccion* trabajo);
