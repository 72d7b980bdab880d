# Generator of the shipped master data, class template and configuration template (resources/data).
