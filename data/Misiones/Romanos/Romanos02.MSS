// El asedio de Alesia: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_ROMANOS_02
	*DESCRIPCION LTEXT_DESC_MISION_ROMANOS_02
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Romanos02\Romanos02_minimapa.tga"
	}
}
