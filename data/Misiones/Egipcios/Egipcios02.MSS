// Los arqueros de Nubia: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_EGIPCIOS_02
	*DESCRIPCION LTEXT_DESC_MISION_EGIPCIOS_02
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Egipcios02\Egipcios02_minimapa.tga"
	}
}
